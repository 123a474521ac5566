# The gallery's rendering under Wine (the pipeline of ./run.sh gallery, into
# the build tree): every picture valid, no two cells of a sheet alike.
add_test(NAME gallery
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/gallery_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/bin
          ${CMAKE_BINARY_DIR}/gallery-test)
# It shows dialogs: alone.
set_tests_properties(gallery PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
