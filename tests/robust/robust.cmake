# The robustness suite. Natively: the event-sequence replay of the dialog
# controllers (a short seeded slice in ctest; the libFuzzer build of the same
# target with QV_FUZZ, for ./run.sh robust). On Win32: the hostile client.
set(QV_ROBUST_DIR ${CMAKE_CURRENT_LIST_DIR})

# Not in the headless build for Windows: the replay makes the painters'
# waits take no time by replacing the C library's nanosleep, which only a
# native link allows; with real waits under Wine its slice takes far longer
# than the test's time limit.
if(NOT WIN32)
  add_executable(robust_event_replay ${QV_ROBUST_DIR}/event_fuzz.cpp ${QV_ROBUST_DIR}/record_table.cpp)
  target_compile_definitions(robust_event_replay PRIVATE QV_EVENT_REPLAY)
  target_link_libraries(robust_event_replay PRIVATE qvdlgefx qvefx14n)
  # The inputs of tests/robust/corpus (faults found before) run after the seeded ones.
  file(GLOB QV_ROBUST_CORPUS ${QV_ROBUST_DIR}/corpus/*)
  add_test(NAME robust_event_replay COMMAND robust_event_replay --inputs 1500 --seed 7 ${QV_ROBUST_CORPUS})
  set_tests_properties(robust_event_replay PROPERTIES TIMEOUT 300)

  if(QV_FUZZ)
    add_executable(robust_event_fuzz ${QV_ROBUST_DIR}/event_fuzz.cpp ${QV_ROBUST_DIR}/record_table.cpp)
    target_link_libraries(robust_event_fuzz PRIVATE qvdlgefx qvefx14n)
    target_link_options(robust_event_fuzz PRIVATE -fsanitize=fuzzer)
  endif()
endif()

if(QV_WIN32)
  add_executable(robust_hostile_client ${QV_ROBUST_DIR}/hostile_client.cpp ${QV_ROBUST_DIR}/record_table.cpp)
  target_include_directories(robust_hostile_client PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_link_options(robust_hostile_client PRIVATE -static)
  add_dependencies(robust_hostile_client qvdlgefx14n qvdlgkrn14n qvkrn14n qvdis14n qvefx14n qvdlgfile14n)
  # A short slice for every test run.
  add_test(NAME robust_hostile_client COMMAND robust_hostile_client --calls 25 --seed 3 --timeout-ms 30000)
  set_tests_properties(robust_hostile_client PROPERTIES TIMEOUT 600)
  qv_needs_display(robust_hostile_client)

  # The hosts table: threads, WM_QUIT, parents closed under nested windows.
  # Every row once in each test run; ./run.sh robust repeats each row.
  add_executable(robust_hosts ${QV_ROBUST_DIR}/hosts.cpp)
  target_include_directories(robust_hosts PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/toolkit/include)
  target_link_libraries(robust_hosts PRIVATE qvdlgefx14n qvdlgkrn14n qvkrn14n)
  target_link_options(robust_hosts PRIVATE -static)
  add_dependencies(robust_hosts qvefx14n qvdis14n qvdlgfile14n)
  add_test(NAME robust_hosts COMMAND robust_hosts --rounds 1)
  set_tests_properties(robust_hosts PROPERTIES TIMEOUT 900)
  qv_needs_display(robust_hosts)
endif()
