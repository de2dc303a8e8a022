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

# ltl_add_stand_ins(<name> SOURCES <file>... FOR <target> AS <macro>)
# A library of stand-ins that <target> loads into programs under test with LD_PRELOAD; <target>
# finds it under the string <macro>. It is built without sanitizers, so that it loads into programs
# built with them and without.
function(ltl_add_stand_ins name)
  cmake_parse_arguments(ARG "" "FOR;AS" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
  target_link_options(${name} PRIVATE -fno-sanitize=all)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(${ARG_FOR} PRIVATE ${ARG_AS}="$<TARGET_FILE:${name}>")
  add_dependencies(${ARG_FOR} ${name})
endfunction()
