# Native tests of the headless platform backend: the software raster, the
# dialog backend and its robot (child windows, item DCs, message pumping),
# and the system services; the view contract shared with the Win32 backend's
# tests, on the template of every control kind.
qv_test(headless_platform_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless/raster_dc_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/dialog_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/modal_loop_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/message_pump_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/child_window_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/headless/system_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/contract/view_contract_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/contract/headless_backend.cpp
          ${PROJECT_SOURCE_DIR}/tests/win32/test_templates.cpp
  LIBS qv_platform)
