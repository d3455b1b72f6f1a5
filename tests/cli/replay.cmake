cmake_minimum_required(VERSION 3.25)
# The same script with the same seed prints the same bytes twice; without a seed the random
# source comes from the operating system, so two runs lay out different boards. "-" reads the
# script from standard input.
# -DCLI=program -DWORDS=folder -DSCRIPT=file
foreach(run 1 2)
  execute_process(COMMAND ${CLI} --seed 12345 --words ${WORDS} ${SCRIPT}
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code}:\n${out${run}}\n${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/replay.1 "${out1}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/replay.2 "${out2}")
  message(FATAL_ERROR "two runs with --seed 12345 differ; see replay.1 and replay.2")
endif()
# The same script from standard input.
execute_process(COMMAND ${CLI} --seed 12345 --words ${WORDS} - INPUT_FILE ${SCRIPT}
                OUTPUT_VARIABLE from_stdin RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT from_stdin STREQUAL out1)
  message(FATAL_ERROR "the script read from standard input (exit ${code}) printed otherwise:\n${from_stdin}")
endif()
string(FIND "${out1}" "\nstate " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the script printed no state:\n${out1}")
endif()

set(script ${CMAKE_CURRENT_BINARY_DIR}/unseeded.txt)
file(WRITE ${script} "tap btnPlay\ntap btnAnto\ndump\n")
foreach(run 1 2)
  execute_process(COMMAND ${CLI} --words ${WORDS} ${script}
                  OUTPUT_VARIABLE out RESULT_VARIABLE code)
  string(REGEX MATCH "\"board\":\\[[^]]*\\]" board${run} "${out}")
  if(NOT code EQUAL 0 OR board${run} STREQUAL "")
    message(FATAL_ERROR "unseeded run ${run} exited with ${code} and printed no board:\n${out}")
  endif()
endforeach()
if(board1 STREQUAL board2)
  message(FATAL_ERROR "two runs without --seed laid out the same board: ${board1}")
endif()
