# One nested tree of the test suite (the sanitizer and fuzz trees): configures SOURCE into
# BINARY with a preset of CMakePresets.json, builds TARGET there with JOBS compile jobs, then
# runs RUN, if given, in it. OPTIONS are more configure options and RUN the command, each list
# joined by "|".
#   cmake -DSOURCE=... -DBINARY=... -DPRESET=... -DJOBS=N -DTARGET=... [-DOPTIONS=a|b]
#         [-DRUN=program|arg] -P nested_build.cmake
foreach(var SOURCE BINARY PRESET JOBS TARGET)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "nested_build.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "|" ";" options "${OPTIONS}")
string(REPLACE "|" ";" run "${RUN}")

function(step what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${ARGN}")
  endif()
endfunction()

step("configuring ${BINARY}" ${CMAKE_COMMAND} --preset ${PRESET} -S ${SOURCE} -B ${BINARY} ${options})
step("building ${TARGET} in ${BINARY}" ${CMAKE_COMMAND} --build ${BINARY} --parallel ${JOBS} --target ${TARGET})
if(run)
  step("running ${RUN}" ${run})
endif()
