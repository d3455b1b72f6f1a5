cmake_minimum_required(VERSION 3.25)
# Runs one fuzz target: every input of its corpus first (the seeds and the regression inputs),
# then new inputs for SECONDS. Fails on any crash, sanitizer report, leak or timeout.
# -DFUZZER=program -DCORPUS=the target's corpus in the source tree -DWORK=scratch folder
# -DSECONDS=how long
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/found)
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -seed=1 -timeout=30
                        -rss_limit_mb=3072 -artifact_prefix=${WORK}/ -print_final_stats=1
                        ${WORK}/found ${CORPUS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${FUZZER} failed (exit ${code}); inputs kept: ${artifacts}\n${err}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message(STATUS "${FUZZER}: ${runs}")
