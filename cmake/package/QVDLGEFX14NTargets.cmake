# Imported targets of the installed DLLs, found from this file's place in the
# package (lib/cmake/QVDLGEFX14N), so that the package can be moved.
get_filename_component(_qv_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
  set(_qv_implib "${_qv_prefix}/lib/@NAME@.lib")
else()
  set(_qv_implib "${_qv_prefix}/lib/lib@NAME@.dll.a")
endif()

foreach(_qv_name QVDLGKRN14N QVKRN14N QVDIS14N QVDLGFILE14N QVDLGEFX14N)
  if(NOT TARGET QVDLGEFX14N::${_qv_name})
    add_library(QVDLGEFX14N::${_qv_name} SHARED IMPORTED)
    string(REPLACE "@NAME@" "${_qv_name}" _qv_lib "${_qv_implib}")
    set_target_properties(QVDLGEFX14N::${_qv_name} PROPERTIES
      IMPORTED_LOCATION "${_qv_prefix}/bin/${_qv_name}.DLL"
      IMPORTED_IMPLIB "${_qv_lib}"
      INTERFACE_INCLUDE_DIRECTORIES "${_qv_prefix}/include")
  endif()
endforeach()
set_property(TARGET QVDLGEFX14N::QVDLGEFX14N PROPERTY INTERFACE_LINK_LIBRARIES
  QVDLGEFX14N::QVDLGKRN14N QVDLGEFX14N::QVKRN14N QVDLGEFX14N::QVDIS14N QVDLGEFX14N::QVDLGFILE14N)

set(QVDLGEFX14N_RUNTIME_DLLS)
foreach(_qv_name QVDLGEFX14N QVEFX14N QVKRN14N QVDIS14N QVDLGKRN14N QVDLGFILE14N)
  list(APPEND QVDLGEFX14N_RUNTIME_DLLS "${_qv_prefix}/bin/${_qv_name}.DLL")
endforeach()
unset(_qv_name)
unset(_qv_lib)
unset(_qv_implib)
unset(_qv_prefix)
