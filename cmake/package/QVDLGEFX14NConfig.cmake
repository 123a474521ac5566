# find_package(QVDLGEFX14N): the effects dialog library of the imaging
# toolkit, a family of Windows DLLs, 32-bit or 64-bit (one per package).
#
#   QVDLGEFX14N::QVDLGEFX14N   the dialogs and the toolkit services that their
#                              callers need (qvdlgefx14n.h, qvtoolkit.h)
#   QVDLGEFX14N_RUNTIME_DLLS   all six DLLs, to be copied beside the application
#                              (the effects library is loaded by name at run time)
#
# MinGW links the libX.dll.a import libraries, Microsoft's linker (MSVC,
# clang-cl) the X.lib ones.
include(${CMAKE_CURRENT_LIST_DIR}/QVDLGEFX14NArchitecture.cmake)
if(NOT CMAKE_SIZEOF_VOID_P EQUAL QVDLGEFX14N_POINTER_SIZE)
  set(QVDLGEFX14N_FOUND FALSE)
  if(QVDLGEFX14N_POINTER_SIZE EQUAL 8)
    set(QVDLGEFX14N_NOT_FOUND_MESSAGE "this QVDLGEFX14N package holds the 64-bit DLLs: configure a 64-bit (x64) build")
  else()
    set(QVDLGEFX14N_NOT_FOUND_MESSAGE "this QVDLGEFX14N package holds the 32-bit DLLs: configure a 32-bit (x86) build")
  endif()
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/QVDLGEFX14NTargets.cmake)
