# Scenario tests: written once, run on the headless backend natively and on
# Win32 under Wine, so that the two backends cannot drift apart.
set(QV_SCENARIO_SOURCES scenarios/scenario_support.cpp scenarios/gradient_scenarios.cpp scenarios/effect_scenarios.cpp
    scenarios/closing_scenarios.cpp scenarios/transition_scenarios.cpp
    scenarios/image_file_scenarios.cpp scenarios/image_file_probe_template.cpp
    scenarios/shape_scenarios.cpp scenarios/text_scenarios.cpp scenarios/keyboard_scenarios.cpp)
if(QV_WIN32)
  qv_generate_rc(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/scenario_templates.rc
                 SOURCES ${QV_TEMPLATE_SOURCES})
  # The image loading probe's template, a resource of the program too.
  qv_generate_rc(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/image_file_probe.rc
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_file_probe_template.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/image_file_probe_rc.cpp)
  qv_test(dialog_scenarios
    SOURCES ${QV_SCENARIO_SOURCES} ${PROJECT_SOURCE_DIR}/src/frame/exports.cpp
            ${CMAKE_CURRENT_BINARY_DIR}/scenario_templates.rc ${CMAKE_CURRENT_BINARY_DIR}/image_file_probe.rc
    LIBS qvdlgefx_core qv_test_driver DISPLAY SHARDS 2)
  add_dependencies(dialog_scenarios qvefx14n qvdlgfile14n)
else()
  qv_test(dialog_scenarios SOURCES ${QV_SCENARIO_SOURCES} LIBS qvdlgefx qvefx14n)
endif()
