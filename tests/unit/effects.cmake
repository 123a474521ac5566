# Tests of the effects library QVEFX14N. Native: the raster core and the
# painters' entry points on the headless raster. Win32: the DLL itself,
# loaded by name under Wine. effects_timing measures one preview repaint
# (a program to run by hand; timings are never asserted).
if(QV_WIN32)
  qv_test(effects_win32_tests
    SOURCES unit/effects/gradient_dll_win32_test.cpp
    LIBS qvefx_core gdi32)
  target_include_directories(effects_win32_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/toolkit/effects/include
    ${PROJECT_SOURCE_DIR}/toolkit/include
    ${PROJECT_SOURCE_DIR}/include)
  add_dependencies(effects_win32_tests qvefx14n)

  add_executable(effects_timing unit/effects/gradient_timing.cpp)
  target_include_directories(effects_timing PRIVATE
    ${PROJECT_SOURCE_DIR}/toolkit/effects/include
    ${PROJECT_SOURCE_DIR}/toolkit/include
    ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(effects_timing PRIVATE gdi32 user32)
  target_link_options(effects_timing PRIVATE -static)
  add_dependencies(effects_timing qvefx14n)
else()
  qv_test(effects_tests
    SOURCES unit/effects/gradient_raster_test.cpp unit/effects/gradient_fill_rect_test.cpp
    LIBS qvefx14n qvefx_core)

  add_executable(effects_timing unit/effects/gradient_timing.cpp)
  target_link_libraries(effects_timing PRIVATE qvefx14n)
endif()
