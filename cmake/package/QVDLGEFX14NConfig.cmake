# find_package(QVDLGEFX14N): the effects dialog library of the imaging
# toolkit, a family of 32-bit Windows DLLs.
#
#   QVDLGEFX14N::QVDLGEFX14N   the dialogs and the toolkit services that their
#                              callers need (qvdlgefx14n.h, qvtoolkit.h)
#   QVDLGEFX14N_RUNTIME_DLLS   all six DLLs, to be copied beside the application
#                              (the effects library is loaded by name at run time)
#
# MinGW links the libX.dll.a import libraries, Microsoft's linker (MSVC,
# clang-cl) the X.lib ones.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QVDLGEFX14N_FOUND FALSE)
  set(QVDLGEFX14N_NOT_FOUND_MESSAGE "QVDLGEFX14N is a 32-bit library: configure a 32-bit (x86) build")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/QVDLGEFX14NTargets.cmake)
