# Native tests of the library frame: the run sequence against a test dialog
# on the headless backend, and the argument checks of the exported functions.
if(NOT QV_WIN32)
  qv_test(frame_tests
    SOURCES unit/frame/run_sequence_test.cpp unit/frame/exports_test.cpp unit/frame/base_dialog_test.cpp
    LIBS qvdlgefx)
endif()

if(NOT QV_WIN32)
  qv_test(common_tests SOURCES unit/common/helpers_test.cpp unit/common/layout_test.cpp unit/common/image_file_test.cpp
                        unit/gradient/gradient_catalogue_test.cpp unit/effect/effect_catalogue_test.cpp
                        unit/text/text_catalogue_test.cpp
                        unit/transition/transition_catalogue_test.cpp
                        LIBS qvdlgefx_core)
  # The kernel's image block registry, to see that loaded images are released.
  target_include_directories(common_tests PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/kernel)
  qv_test(gradient_tests SOURCES unit/gradient/gradient_preview_test.cpp LIBS qvdlgefx qvefx14n)
endif()

if(NOT QV_WIN32)
  qv_test(effect_tests SOURCES unit/effect/paint_effect_preview_test.cpp LIBS qvdlgefx)
  qv_test(text_tests SOURCES unit/text/text_preview_test.cpp LIBS qvdlgefx qvefx14n)
endif()

if(NOT QV_WIN32)
  qv_test(transition_tests SOURCES unit/transition/transition_preview_test.cpp LIBS qvdlgefx)
endif()
