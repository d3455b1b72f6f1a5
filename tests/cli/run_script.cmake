cmake_minimum_required(VERSION 3.25)
# Runs the driver on one script and compares its standard output byte for byte with the
# expected file, and its exit code. On a mismatch the actual output is kept in ACTUAL.
# With LEXITRAIL_UPDATE_EXPECTED=1 in the environment the expected file is rewritten instead
# (after a deliberate change to the game; read the diff before committing it).
# -DCLI=program -DARGS=options joined by "|" -DSCRIPT=file -DEXPECTED=file -DEXIT_CODE=n
# -DACTUAL=file
string(REPLACE "|" ";" args "${ARGS}")
list(FILTER args EXCLUDE REGEX "^$")
execute_process(COMMAND ${CLI} ${args} ${SCRIPT}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE code)
if(NOT code STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}\nstandard error:\n${errors}")
endif()
if("$ENV{LEXITRAIL_UPDATE_EXPECTED}" STREQUAL "1")
  file(WRITE ${EXPECTED} "${actual}")
  message(STATUS "rewrote ${EXPECTED}")
  return()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${ACTUAL} "${actual}")
  message(FATAL_ERROR "standard output differs from ${EXPECTED}; the actual output is in "
                      "${ACTUAL}\n  diff ${EXPECTED} ${ACTUAL}")
endif()
