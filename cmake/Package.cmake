# The package an application is built against (`cmake --install`):
#
#   bin/       the six DLLs, which the application keeps in its own directory
#   include/   qvdlgefx14n.h (the dialogs) and qvtoolkit.h (the toolkit services)
#   lib/       for each library the application links: X.def (its exports),
#              libX.dll.a (MinGW) and X.lib (Microsoft's linker)
#   lib/cmake/QVDLGEFX14N/   find_package(QVDLGEFX14N) gives QVDLGEFX14N::QVDLGEFX14N
#   README.md, LICENSE, docs/gallery/ (the README's pictures)
#
# The effects library QVEFX14N.DLL is loaded by the dialogs at run time and
# has no import library. The .lib files are made at install time from the
# .def files with LLVM's dlltool, which the build itself does not need.
include_guard(GLOBAL)

if(NOT QV_WIN32)
  return()
endif()

# The libraries whose functions the public headers declare.
set(QV_PACKAGE_LINKED qvdlgefx14n qvdlgkrn14n qvkrn14n qvdis14n qvdlgfile14n)

install(TARGETS ${QV_PACKAGE_LINKED} RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
# The effects library's own import library is left out.
install(TARGETS qvefx14n RUNTIME DESTINATION bin ARCHIVE DESTINATION lib COMPONENT unlinked EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/include/qvdlgefx14n.h ${PROJECT_SOURCE_DIR}/toolkit/include/qvtoolkit.h
        DESTINATION include)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/gallery DESTINATION docs FILES_MATCHING PATTERN "*.png")  # the README's pictures
# The package holds the DLLs of one architecture: find_package accepts it
# only in a build of the same pointer size.
set(QV_PACKAGE_ARCH_FILE ${CMAKE_BINARY_DIR}/package/QVDLGEFX14NArchitecture.cmake)
file(WRITE ${QV_PACKAGE_ARCH_FILE} "set(QVDLGEFX14N_POINTER_SIZE ${CMAKE_SIZEOF_VOID_P})\n")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/QVDLGEFX14NConfig.cmake
              ${CMAKE_CURRENT_LIST_DIR}/package/QVDLGEFX14NTargets.cmake
              ${QV_PACKAGE_ARCH_FILE}
        DESTINATION lib/cmake/QVDLGEFX14N)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_DLLTOOL_MACHINE i386:x86-64)
  set(QV_CONSUMER_TOOLCHAIN mingw-x86_64.cmake)
  set(QV_MSVC_CLIENT OFF)  # it declares the 32-bit ABI itself
else()
  set(QV_DLLTOOL_MACHINE i386)
  set(QV_CONSUMER_TOOLCHAIN mingw-i686.cmake)
  set(QV_MSVC_CLIENT ON)
endif()

install(CODE [[
  find_program(QV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14)
  if(NOT QV_LLVM_DLLTOOL)
    message(FATAL_ERROR "llvm-dlltool (Debian package llvm) is needed for the import libraries of Microsoft's linker")
  endif()
]])
foreach(target IN LISTS QV_PACKAGE_LINKED)
  get_target_property(import_def ${target} QV_IMPORT_DEF)
  get_target_property(name ${target} OUTPUT_NAME)
  install(FILES ${import_def} DESTINATION lib RENAME ${name}.def)
  install(CODE "
    set(lib \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib\")
    message(STATUS \"Making: \${lib}/${name}.lib\")
    execute_process(COMMAND \${QV_LLVM_DLLTOOL} -m ${QV_DLLTOOL_MACHINE} -k -d \"\${lib}/${name}.def\" -l \"\${lib}/${name}.lib\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"llvm-dlltool could not make ${name}.lib\")
    endif()")
endforeach()

# The consumer test: the package zip made and unpacked in the build tree,
# two applications (MinGW, and Microsoft's ABI) built against the unpacked
# tree alone and run under Wine.
add_test(NAME package_consumer
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/package-test
    -DCONSUMER_DIR=${PROJECT_SOURCE_DIR}/tests/consumer
    -DTOOLCHAIN=${PROJECT_SOURCE_DIR}/cmake/${QV_CONSUMER_TOOLCHAIN}
    -DWINE_RUN=${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
    -DMSVC_CLIENT=${QV_MSVC_CLIENT}
    -P ${PROJECT_SOURCE_DIR}/tests/consumer/consumer_test.cmake)
# It shows dialogs, and builds a project: alone, with time for the builds.
set_tests_properties(package_consumer PROPERTIES RUN_SERIAL TRUE TIMEOUT 900)
