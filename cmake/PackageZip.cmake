# cmake -DBUILD_DIR=<Win32 build> -DZIP=<path/QVDLGEFX14N.zip> -P PackageZip.cmake
#
# Installs the build (`cmake --install --strip`: DLLs without debugging
# information) into a folder QVDLGEFX14N beside the zip file and packs that
# folder into the zip, so that the archive unpacks to one folder that
# find_package accepts as a prefix.
cmake_minimum_required(VERSION 3.20)
foreach(argument BUILD_DIR ZIP)
  if(NOT ${argument})
    message(FATAL_ERROR "PackageZip.cmake needs -D${argument}=...")
  endif()
endforeach()

get_filename_component(zip "${ZIP}" ABSOLUTE)
get_filename_component(directory "${zip}" DIRECTORY)
set(stage "${directory}/QVDLGEFX14N")
file(REMOVE_RECURSE "${stage}")
file(REMOVE "${zip}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${stage}" --strip
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install of ${BUILD_DIR} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip QVDLGEFX14N
                WORKING_DIRECTORY "${directory}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "packing ${zip} failed")
endif()
message(STATUS "package: ${zip}")
