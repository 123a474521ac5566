# Tests of the toolkit stand-ins: kernel (QVKRN14N), display (QVDIS14N) and
# dialogs kernel (QVDLGKRN14N).
if(NOT QV_WIN32)
  qv_test(toolkit_tests
    SOURCES unit/toolkit/dialogs_kernel_test.cpp
            unit/toolkit/status_callback_test.cpp
            unit/toolkit/bitmap_memory_test.cpp
            unit/toolkit/bitmap_dc_test.cpp
            unit/toolkit/paint_bitmap_test.cpp
    LIBS qvkrn14n qvdis14n qvdlgkrn14n qv_platform)
  # The kernel's image block registry, to see that images are released.
  target_include_directories(toolkit_tests PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/kernel)
  qv_test(filedlg_tests SOURCES unit/toolkit/open_image_file_test.cpp LIBS qvdlgfile14n qvkrn14n qv_platform)
  target_include_directories(filedlg_tests PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/kernel)
else()
  # The DLLs as a client sees them: export tables, and real GDI contexts.
  qv_test(toolkit_win32_tests
    SOURCES unit/toolkit/win32_toolkit_test.cpp
    LIBS qvkrn14n qvdis14n qvdlgkrn14n gdi32)
  # The image file dialog as a client uses it, its real open-file dialog
  # driven as a user would.
  qv_test(filedlg_client_tests SOURCES unit/toolkit/open_image_file_test.cpp
    LIBS qvdlgfile14n qvkrn14n qv_test_driver ole32 DISPLAY)
endif()
