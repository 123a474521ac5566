# Scenario tests: written once, run on the headless backend natively and on
# Win32 under Wine, so that the two backends cannot drift apart.
set(QV_SCENARIO_SOURCES scenarios/scenario_support.cpp scenarios/gradient_scenarios.cpp scenarios/effect_scenarios.cpp
    scenarios/closing_scenarios.cpp scenarios/text_scenarios.cpp)
if(QV_WIN32)
  qv_generate_rc(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/scenario_templates.rc
                 SOURCES ${QV_TEMPLATE_SOURCES})
  qv_test(dialog_scenarios
    SOURCES ${QV_SCENARIO_SOURCES} ${PROJECT_SOURCE_DIR}/src/frame/exports.cpp
            ${CMAKE_CURRENT_BINARY_DIR}/scenario_templates.rc
    LIBS qvdlgefx_core)
  add_dependencies(dialog_scenarios qvefx14n)
else()
  qv_test(dialog_scenarios SOURCES ${QV_SCENARIO_SOURCES} LIBS qvdlgefx qvefx14n)
endif()
