# qv_stdcall_exports(target DEF_FILE): exports a DLL's stdcall functions
# under their undecorated names only, as DEF_FILE lists them
# ("Name = Name@N"), and gives the DLL an import library that resolves the
# decorated references (_Name@N) that callers compile, to those names.
#
# The linker's own import library for such a .def defines only the
# undecorated symbols, which stdcall callers cannot link against; dlltool
# with --kill-at builds the right one from the decorated names.
#
# On x86-64 there is one calling convention and no decoration: the DLL is
# linked with qv_module_definition's undecorated copy of DEF_FILE (the same
# names and export numbers), and the linker's import library serves.
include_guard(GLOBAL)

if(NOT CMAKE_DLLTOOL)
  find_program(CMAKE_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool REQUIRED)
endif()

# qv_module_definition(VAR DEF_FILE): in VAR the module definition to link
# with: DEF_FILE itself on i686; on x86-64 a copy in the build tree whose
# "Name = Name@N @K" lines read "Name @K".
function(qv_module_definition var def_file)
  get_filename_component(def_path ${def_file} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_path})
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(${var} ${def_path} PARENT_SCOPE)
    return()
  endif()
  file(STRINGS ${def_path} def_lines)
  set(def "")
  foreach(line IN LISTS def_lines)
    if(line MATCHES "^([ \t]*[A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*[A-Za-z_][A-Za-z0-9_]*@[0-9]+([ \t]+@[0-9]+)?")
      string(APPEND def "${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n")
    else()
      string(APPEND def "${line}\n")
    endif()
  endforeach()
  get_filename_component(name ${def_path} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/x64-${name})
  file(WRITE ${out} "${def}")
  set(${var} ${out} PARENT_SCOPE)
endfunction()

function(qv_stdcall_exports target def_file)
  get_filename_component(def_path ${def_file} ABSOLUTE)
  qv_module_definition(link_def ${def_path})
  target_sources(${target} PRIVATE ${link_def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # The package installs this description and makes the Microsoft import
    # library from it.
    set_target_properties(${target} PROPERTIES QV_IMPORT_DEF ${link_def})
    return()
  endif()

  file(STRINGS ${def_path} def_lines)
  set(import_def "")
  foreach(line IN LISTS def_lines)
    if(line MATCHES "^[ \t]*LIBRARY[ \t]+([A-Za-z0-9_]+)")
      set(dll ${CMAKE_MATCH_1}.DLL)
      string(APPEND import_def
        "; Exports of ${dll}: stdcall functions exported by undecorated name, listed\n"
        "; with the decorations that callers link against. An import library for\n"
        "; Microsoft's linker: llvm-dlltool -m i386 -k -d ${CMAKE_MATCH_1}.def -l ${CMAKE_MATCH_1}.lib\n"
        "; (or lib /def:${CMAKE_MATCH_1}.def /machine:x86); for MinGW: dlltool -k.\n"
        "LIBRARY ${dll}\nEXPORTS\n")
    elseif(line MATCHES "^[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*([A-Za-z_][A-Za-z0-9_]*@[0-9]+)([ \t]+@[0-9]+)?")
      string(APPEND import_def "  ${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  set(import_def_path ${CMAKE_CURRENT_BINARY_DIR}/${target}-import.def)
  file(WRITE ${import_def_path} "${import_def}")
  # The package installs this description and makes the Microsoft import
  # library from it.
  set_target_properties(${target} PROPERTIES QV_IMPORT_DEF ${import_def_path})

  # Replaces the import library that the link step wrote.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at -d ${import_def_path} -D $<TARGET_FILE_NAME:${target}>
            -l $<TARGET_LINKER_FILE:${target}>
    COMMENT "Import library of ${target} for stdcall callers"
    VERBATIM)
endfunction()
