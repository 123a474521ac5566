# The gallery's rendering under Wine (the pipeline of ./run.sh gallery, into
# the build tree): every picture valid, no two cells of a sheet alike.
add_test(NAME gallery
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/gallery_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/bin
          ${CMAKE_BINARY_DIR}/gallery-test)
# It shows dialogs: alone.
set_tests_properties(gallery PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)

# The demo, which the gallery captures dialogs with: a screenshot that cannot
# be saved (its directory does not exist) fails it with a message instead of
# reporting success.
add_test(NAME demo_screenshot_unsaved
         COMMAND qvdemo text --delay 200 --screenshot no-such-directory/shot.bmp
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(demo_screenshot_unsaved PROPERTIES
  PASS_REGULAR_EXPRESSION "qvdemo: could not save the screenshot" RUN_SERIAL TRUE TIMEOUT 120)

# The demo's --set reaches the text and its buffer's size: the dialog keeps
# textMax - 1 characters of the sample text and OK writes them back.
add_test(NAME demo_text_max
         COMMAND qvdemo text --delay 200 --set "text=Rotated 3D text" --set textMax=8
                 --screenshot demo-text-max.bmp
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(demo_text_max PROPERTIES
  PASS_REGULAR_EXPRESSION "\"status\":100,\"screenshot\":true,.*\"text\":\"Rotated\",\"textMax\":8,"
  RUN_SERIAL TRUE TIMEOUT 120)
