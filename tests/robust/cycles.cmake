# Open/close cycles of every dialog, counting what the process holds: under
# Wine as a client of the built DLLs (kernel handles, windows, committed
# memory), natively on the headless backend (GDI objects, device contexts,
# effects library loads). ctest runs a short slice; ./run.sh robust runs
# 1000 cycles of each dialog.
set(QV_CYCLES_SOURCE ${CMAKE_CURRENT_LIST_DIR}/cycles.cpp)
add_executable(robust_cycles ${QV_CYCLES_SOURCE})
target_include_directories(robust_cycles PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/toolkit/include)
if(QV_WIN32)
  target_include_directories(robust_cycles PRIVATE ${PROJECT_SOURCE_DIR}/tests/client)
  target_link_libraries(robust_cycles PRIVATE qvdlgefx14n qvdlgkrn14n qvkrn14n)
  target_link_options(robust_cycles PRIVATE -static)
  add_dependencies(robust_cycles qvefx14n qvdis14n)
else()
  target_link_libraries(robust_cycles PRIVATE qvdlgefx qvefx14n)
endif()
add_test(NAME ${QV_TEST_PREFIX}robust_cycles COMMAND robust_cycles --cycles 20 --warmup 2 --max-growth-kb 192)
set_tests_properties(${QV_TEST_PREFIX}robust_cycles PROPERTIES TIMEOUT 300)
if(QV_WIN32)
  qv_needs_display(robust_cycles)  # real dialogs
endif()
