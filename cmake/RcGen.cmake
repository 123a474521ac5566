# qv_generate_rc(OUTPUT <file.rc> SOURCES <table .cpp files>...)
#
# Generates an .rc file of DIALOGEX resources from dialog template tables.
# The generator (tools/rcgen) is built with the HOST compiler together with
# the table sources, one of which defines TemplatesForRc(), and then run.
# The tables take their identifiers from the dialogs' ids headers in src/.
# Every source is compiled on its own with a dependency file, so editing a
# table or a header it includes regenerates the .rc. The target that lists
# the .rc as a source compiles it with the resource compiler (windres).
include_guard(GLOBAL)

if(CMAKE_RC_COMPILER)
  enable_language(RC)
endif()

find_program(QV_HOST_CXX NAMES g++ c++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(QV_RCGEN_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools/rcgen)
get_filename_component(QV_RCGEN_DIR ${QV_RCGEN_DIR} ABSOLUTE)

function(qv_generate_rc)
  cmake_parse_arguments(RC "" "OUTPUT" "SOURCES" ${ARGN})
  if(NOT RC_OUTPUT OR NOT RC_SOURCES)
    message(FATAL_ERROR "qv_generate_rc needs OUTPUT and SOURCES")
  endif()
  get_filename_component(output ${RC_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  get_filename_component(rc_name ${output} NAME_WE)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/rcgen-${rc_name})
  set(flags -std=c++17 -O1 -Wall -I${PROJECT_SOURCE_DIR}/platform/include -I${PROJECT_SOURCE_DIR}/src
            -I${QV_RCGEN_DIR})

  set(objects)
  set(index 0)
  foreach(source ${QV_RCGEN_DIR}/rcgen.cpp ${RC_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(stem ${source} NAME_WE)
    set(object ${work}/${index}-${stem}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      COMMAND ${QV_HOST_CXX} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${stem} for the resource generator (host)"
      VERBATIM)
    list(APPEND objects ${object})
    math(EXPR index "${index} + 1")
  endforeach()

  set(tool ${work}/rcgen)
  add_custom_command(OUTPUT ${tool}
    COMMAND ${QV_HOST_CXX} ${objects} -o ${tool}
    DEPENDS ${objects}
    COMMENT "Linking the resource generator for ${rc_name}.rc (host)"
    VERBATIM)
  add_custom_command(OUTPUT ${output}
    COMMAND ${tool} ${output}
    DEPENDS ${tool}
    COMMENT "Generating ${rc_name}.rc from the dialog template tables"
    VERBATIM)
  set_source_files_properties(${output} PROPERTIES GENERATED TRUE)
endfunction()
