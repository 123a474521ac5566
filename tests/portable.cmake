# The portable tests (unit and scenario tests on the headless backend) built
# for Windows as well, with the same compiler and flags as the DLL family, in
# a build of their own (QV_HEADLESS) under portable/: behaviour that depends
# on the word size, the floating-point unit or the C library is then tested
# where the DLLs ship. ctest runs them with the Win32 tests, under Wine.
option(QV_PORTABLE_TESTS "Build and run the portable tests for Windows too" ON)
if(NOT QV_PORTABLE_TESTS)
  return()
endif()

get_filename_component(QV_PORTABLE_TOOLCHAIN "${CMAKE_TOOLCHAIN_FILE}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
if(NOT EXISTS "${QV_PORTABLE_TOOLCHAIN}")
  get_filename_component(QV_PORTABLE_TOOLCHAIN "${CMAKE_TOOLCHAIN_FILE}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
endif()
set(QV_PORTABLE_DIR ${CMAKE_BINARY_DIR}/portable)

include(ExternalProject)
ExternalProject_Add(portable_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QV_PORTABLE_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${QV_PORTABLE_TOOLCHAIN} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DQV_HEADLESS=ON
  BUILD_ALWAYS ON        # its own build decides what is out of date
  INSTALL_COMMAND "")

# Its tests, once it is configured, join this build's.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/portable_tests.cmake
     "if(EXISTS \"${QV_PORTABLE_DIR}/CTestTestfile.cmake\")\n  subdirs(\"${QV_PORTABLE_DIR}\")\nendif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/portable_tests.cmake)
