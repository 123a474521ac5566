# Native tests of the shape dialog's data and preview.
if(NOT QV_WIN32)
  qv_test(shape_tests SOURCES unit/shape/shape_catalogue_test.cpp unit/shape/shape_preview_test.cpp LIBS qvdlgefx)
endif()
