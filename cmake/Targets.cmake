# ltl_add_tests(<name> SOURCES <file>... LIBRARIES <target>...)
# One GoogleTest executable whose cases are registered with CTest one by one. The cases are listed
# when CTest starts; on a busy machine that can take longer than the usual five seconds.
function(ltl_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 600)
endfunction()

# ltl_add_fuzzer(<name> SOURCES <file>... LIBRARIES <target>...)
# A libFuzzer executable, built only with LTL_FUZZ; scripts/fuzz.sh runs it.
function(ltl_add_fuzzer name)
  if(NOT LTL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
