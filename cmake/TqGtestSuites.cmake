# Run by ctest through a test program's include file: one test per suite of the program, which
# runs the suite's tests in one process (a process per test spent more on starting than on
# testing). TQ_GTEST_EXCLUDE, a gtest filter of tests to leave out, is read from the environment.
execute_process(COMMAND ${tq_executor} "${tq_program}" --gtest_list_tests
  WORKING_DIRECTORY "${tq_directory}" TIMEOUT 60
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${tq_program} failed (${status}):\n${listing}")
endif()
set(exclude "")
if(NOT "$ENV{TQ_GTEST_EXCLUDE}" STREQUAL "")
  set(exclude "-$ENV{TQ_GTEST_EXCLUDE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    add_test("${suite}" ${tq_executor} "${tq_program}" "--gtest_filter=${suite}.*${exclude}")
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${tq_directory}" TIMEOUT 600)
  endif()
endforeach()
