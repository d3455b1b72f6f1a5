# Fails when a test of the build at BUILD has no label: `ctest -LE .` leaves out every test
# with one, so what it still lists has none. Run by the test tests_have_labels.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} --show-only -LE .
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests (${status}): ${errors}")
endif()
string(REGEX MATCH "Total Tests: ([0-9]+)" total "${listing}")
if(NOT total)
  message(FATAL_ERROR "ctest printed no test count:\n${listing}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL 0)
  string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${listing}")
  list(JOIN unlabelled "\n  " unlabelled)
  message(FATAL_ERROR "${CMAKE_MATCH_1} test(s) have no label; give each one in its CMakeLists.txt "
                      "(set_tests_properties(... PROPERTIES LABELS ...), see docs/DEVELOPING.md):\n  ${unlabelled}")
endif()
message(STATUS "every test has a label")
