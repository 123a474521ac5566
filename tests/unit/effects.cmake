# Tests of the effects library QVEFX14N. Native: the raster core and the
# painters' entry points on the headless raster. Win32: the DLL itself,
# loaded by name under Wine. effects_timing and effects_paint_timing measure
# a gradient repaint and the bitmap painter's steps (programs to run by
# hand; timings are never asserted).
set(effects_test_includes
  ${PROJECT_SOURCE_DIR}/toolkit/effects/include
  ${PROJECT_SOURCE_DIR}/toolkit/include
  ${PROJECT_SOURCE_DIR}/include)

if(QV_WIN32)
  # The bitmap painter's behaviour tests run here as natively, on DIB
  # sections; bitmaps and the status callback come from QVKRN14N.DLL, which
  # the painter shares.
  qv_test(effects_win32_tests
    SOURCES unit/effects/gradient_dll_win32_test.cpp unit/effects/paint_bitmap_test.cpp
            unit/effects/draw_3d_shape_test.cpp unit/effects/shape_raster_test.cpp
            unit/effects/rotated_text_test.cpp
            unit/effects/paint_transition_test.cpp
    LIBS qvefx_core qvkrn14n gdi32)
  target_include_directories(effects_win32_tests PRIVATE ${effects_test_includes})
  add_dependencies(effects_win32_tests qvefx14n)

  add_executable(effects_timing unit/effects/gradient_timing.cpp)
  target_include_directories(effects_timing PRIVATE ${effects_test_includes})
  target_link_libraries(effects_timing PRIVATE gdi32 user32)
  target_link_options(effects_timing PRIVATE -static)
  add_dependencies(effects_timing qvefx14n)

  add_executable(effects_paint_timing unit/effects/paint_bitmap_timing.cpp)
  target_include_directories(effects_paint_timing PRIVATE ${effects_test_includes})
  target_link_libraries(effects_paint_timing PRIVATE qvefx_core qvkrn14n gdi32 user32)
  target_link_options(effects_paint_timing PRIVATE -static)
  add_dependencies(effects_paint_timing qvefx14n)
else()
  qv_test(effects_tests
    SOURCES unit/effects/gradient_raster_test.cpp unit/effects/gradient_fill_rect_test.cpp
            unit/effects/paint_bitmap_test.cpp unit/effects/paint_bitmap_core_test.cpp
            unit/effects/draw_3d_shape_test.cpp unit/effects/shape_raster_test.cpp
            unit/effects/rotated_text_test.cpp
            unit/effects/paint_transition_test.cpp
    LIBS qvefx14n qvefx_core qvkrn14n qvdis14n)
  target_compile_definitions(effects_tests PRIVATE
    QV_EFFECT_STRINGS_FILE="${PROJECT_SOURCE_DIR}/toolkit/framework/strings/effects.inc")

  add_executable(effects_timing unit/effects/gradient_timing.cpp)
  target_link_libraries(effects_timing PRIVATE qvefx14n)

  add_executable(effects_paint_timing unit/effects/paint_bitmap_timing.cpp)
  target_link_libraries(effects_paint_timing PRIVATE qvefx14n qvefx_core qvkrn14n)
endif()
