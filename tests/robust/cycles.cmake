# Open/close cycles of every dialog, counting what the process holds: under
# Wine as a client of the built DLLs (kernel handles, windows, committed
# memory), natively on the headless backend (GDI objects, device contexts,
# effects library loads); under Wine also each DLL loaded, called and freed
# over and over. ctest runs a short slice; ./run.sh robust runs 1000 cycles
# of each dialog and 300 reloads of each DLL.
set(QV_CYCLES_SOURCE ${CMAKE_CURRENT_LIST_DIR}/cycles.cpp)
add_executable(robust_cycles ${QV_CYCLES_SOURCE})
target_include_directories(robust_cycles PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/toolkit/include)
if(QV_WIN32)
  # The DLLs are loaded by name, not imported: the program loads and frees them.
  target_include_directories(robust_cycles PRIVATE ${PROJECT_SOURCE_DIR}/tests/client
                                                   ${PROJECT_SOURCE_DIR}/toolkit/effects/include)
  target_link_libraries(robust_cycles PRIVATE gdi32)
  target_link_options(robust_cycles PRIVATE -static)
  add_dependencies(robust_cycles qvdlgefx14n qvdlgkrn14n qvkrn14n qvefx14n qvdis14n qvdlgfile14n)
else()
  target_link_libraries(robust_cycles PRIVATE qvdlgefx qvefx14n)
endif()
add_test(NAME ${QV_TEST_PREFIX}robust_cycles COMMAND robust_cycles --cycles 20 --warmup 2 --max-growth-kb 192)
# A guard against a hang only: on a loaded two-core machine a run takes minutes.
set_tests_properties(${QV_TEST_PREFIX}robust_cycles PROPERTIES TIMEOUT 900)
if(QV_WIN32)
  qv_needs_display(robust_cycles)  # real dialogs
endif()
