# The package as an application meets it (cmake -P, from ctest):
#  1. the package zip made as `./run.sh package` makes it (`cmake --install`
#     and a zip of the tree), unpacked into another directory;
#  2. the consumer project (this directory) configured with only the unpacked tree
#     on CMAKE_PREFIX_PATH, built with the MinGW toolchain, and run under
#     Wine: it opens a dialog and gets 101 from Cancel;
#  3. a client in Microsoft's ABI (msvc/, configured for clang-cl and
#     lld-link), which find_package links against the package's .lib files,
#     run under Wine likewise; its import table shows the exports' numbers
#     that the .lib carries. The client declares the 32-bit ABI itself: the
#     package of the 64-bit family (MSVC_CLIENT OFF) is consumed by the MinGW
#     project alone.
# Arguments: BUILD_DIR SOURCE_DIR WORK_DIR CONSUMER_DIR TOOLCHAIN WINE_RUN [MSVC_CLIENT].
cmake_minimum_required(VERSION 3.20)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(need_program variable package)
  find_program(${variable} NAMES ${ARGN})
  if(NOT ${variable})
    message(FATAL_ERROR "${ARGV2} is missing (Debian package ${package}; ./run.sh installs it)")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

message(STATUS "making the package zip and unpacking it elsewhere")
run("making the package" ${CMAKE_COMMAND} -DBUILD_DIR=${BUILD_DIR} -DZIP=${WORK_DIR}/made/QVDLGEFX14N.zip
    -P ${SOURCE_DIR}/cmake/PackageZip.cmake)
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
run("unpacking the package" ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/made/QVDLGEFX14N.zip
    WORKING_DIRECTORY ${WORK_DIR}/unpacked)
file(REMOVE_RECURSE ${WORK_DIR}/made/QVDLGEFX14N)
set(prefix ${WORK_DIR}/unpacked/QVDLGEFX14N)

# The project configured in `build` took the package from the unpacked tree.
function(found_in_package build)
  file(STRINGS ${build}/CMakeCache.txt found_dir REGEX "^QVDLGEFX14N_DIR:")
  if(NOT found_dir STREQUAL "QVDLGEFX14N_DIR:PATH=${prefix}/lib/cmake/QVDLGEFX14N")
    message(FATAL_ERROR "find_package found another package: ${found_dir}")
  endif()
endfunction()
set(expected README.md LICENSE include/qvdlgefx14n.h include/qvtoolkit.h
    lib/cmake/QVDLGEFX14N/QVDLGEFX14NConfig.cmake lib/cmake/QVDLGEFX14N/QVDLGEFX14NTargets.cmake
    bin/QVEFX14N.DLL)
foreach(name QVDLGEFX14N QVDLGKRN14N QVKRN14N QVDIS14N QVDLGFILE14N)
  list(APPEND expected bin/${name}.DLL lib/${name}.def lib/lib${name}.dll.a lib/${name}.lib)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()

message(STATUS "building the consumer against the installed tree")
set(consumer ${WORK_DIR}/consumer)
run("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run("building the consumer" ${CMAKE_COMMAND} --build ${consumer})
# Nothing may come from the library's sources or build tree.
file(READ ${consumer}/compile_commands.json commands)
foreach(outside ${SOURCE_DIR}/include ${SOURCE_DIR}/toolkit ${BUILD_DIR}/src ${BUILD_DIR}/bin)
  string(FIND "${commands}" "${outside}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the consumer was compiled with ${outside}:\n${commands}")
  endif()
endforeach()
found_in_package(${consumer})

message(STATUS "running the consumer under Wine")
run("the consumer" ${WINE_RUN} ${consumer}/consumer.exe WORKING_DIRECTORY ${consumer})
message(STATUS "${run_output}")
if(NOT run_output MATCHES "consumer: passed")
  message(FATAL_ERROR "the consumer did not report success")
endif()

if(DEFINED MSVC_CLIENT AND NOT MSVC_CLIENT)
  return()
endif()
message(STATUS "building a client in Microsoft's ABI against the .lib files")
need_program(CLANG_CL clang clang-cl clang-cl-16 clang-cl-15 clang-cl-14)
need_program(LLD_LINK lld lld-link)
need_program(LLVM_READOBJ llvm llvm-readobj)
set(msvc ${WORK_DIR}/msvc)
run("configuring the client in Microsoft's ABI" ${CMAKE_COMMAND} -S ${CONSUMER_DIR}/msvc -B ${msvc}
    -DCMAKE_TOOLCHAIN_FILE=${CONSUMER_DIR}/msvc/clang-cl-i686.cmake -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Release)
found_in_package(${msvc})
run("building the client in Microsoft's ABI" ${CMAKE_COMMAND} --build ${msvc} --verbose)
if(NOT run_output MATCHES "QVDLGEFX14N[.]lib")
  message(FATAL_ERROR "the client was not linked against QVDLGEFX14N.lib:\n${run_output}")
endif()
run("reading the client's imports" ${LLVM_READOBJ} --coff-imports ${msvc}/msvc_client.exe)
# Each export is imported by name, with its export number as the hint.
set(number 100)
foreach(name Q_DlgGetShape Q_DlgGetEffect Q_DlgGetTransition Q_DlgGetGradient Q_DlgGetText)
  if(NOT run_output MATCHES "Symbol: ${name} \\(${number}\\)")
    message(FATAL_ERROR "the client does not import ${name} as number ${number}:\n${run_output}")
  endif()
  math(EXPR number "${number} + 1")
endforeach()
run("the client in Microsoft's ABI" ${WINE_RUN} ${msvc}/msvc_client.exe WORKING_DIRECTORY ${msvc})
message(STATUS "${run_output}")
