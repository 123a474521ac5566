# Tests of the Win32 backend under Wine: the drawing context on GDI, real
# dialog boxes from generated resources driven by the user robot (framework
# child windows, message pumping and queued input among them), and the
# system services. One program, one ctest test.
set(QV_WIN32_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/win32)

qv_generate_rc(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/win32_test_templates.rc
               SOURCES ${QV_WIN32_TEST_DIR}/test_templates.cpp)

# The probe library of the search-order tests: one copy beside the test
# program, and a planted copy (another value) that the tests copy into the
# current directory.
foreach(copy beside planted)
  add_library(qv_probe_${copy} SHARED ${QV_WIN32_TEST_DIR}/probe_library.cpp)
  set_target_properties(qv_probe_${copy} PROPERTIES PREFIX "" OUTPUT_NAME QVPROBE SUFFIX ".DLL")
endforeach()
target_compile_definitions(qv_probe_beside PRIVATE QV_PROBE_VALUE=1)
target_compile_definitions(qv_probe_planted PRIVATE QV_PROBE_VALUE=2)
set_target_properties(qv_probe_planted PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/planted
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/planted)

qv_test(win32_platform_tests
  SOURCES
    ${QV_WIN32_TEST_DIR}/test_templates.cpp
    ${QV_WIN32_TEST_DIR}/test_dialog.cpp
    ${QV_WIN32_TEST_DIR}/draw_context_test.cpp
    ${QV_WIN32_TEST_DIR}/modal_dialog_test.cpp
    ${QV_WIN32_TEST_DIR}/view_test.cpp
    ${QV_WIN32_TEST_DIR}/child_window_test.cpp
    ${QV_WIN32_TEST_DIR}/message_pump_test.cpp
    ${QV_WIN32_TEST_DIR}/system_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/contract/view_contract_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/contract/win32_backend.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/win32_test_templates.rc
  LIBS qv_test_driver
  DISPLAY)
target_include_directories(win32_platform_tests PRIVATE ${QV_WIN32_TEST_DIR})
add_dependencies(win32_platform_tests qv_probe_beside qv_probe_planted)

# The Wine prefix's fonts: the templates' font with its base units, and the
# text dialog's default face. run.sh runs it before the other Win32 tests so
# that a prefix without Wine's fonts is reported as such.
add_executable(wine_environment_check ${QV_WIN32_TEST_DIR}/wine_environment_check.cpp)
target_include_directories(wine_environment_check PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
target_link_libraries(wine_environment_check PRIVATE gdi32)
target_link_options(wine_environment_check PRIVATE -static)
add_test(NAME wine_environment_check COMMAND wine_environment_check)
qv_needs_display(wine_environment_check)

# The DLLs of the family hold no test driver (the robot, the open-file
# answer): their bytes are searched for the driver's markers, which the
# scenario program, linking the driver, must show.
add_test(NAME shipped_dlls_without_test_driver
  COMMAND ${QV_WIN32_TEST_DIR}/shipped_dlls_check.sh
    --dlls $<TARGET_FILE:qvdlgefx14n> $<TARGET_FILE:qvefx14n> $<TARGET_FILE:qvkrn14n> $<TARGET_FILE:qvdis14n>
           $<TARGET_FILE:qvdlgkrn14n> $<TARGET_FILE:qvdlgfile14n>
    --linked $<TARGET_FILE:dialog_scenarios>)
