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
