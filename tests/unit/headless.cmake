# Native tests of the headless platform backend: the software raster, the
# dialog backend and its robot, and the system services.
qv_test(headless_platform_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless/raster_dc_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/dialog_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/modal_loop_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/system_test.cpp
  LIBS qv_platform)
