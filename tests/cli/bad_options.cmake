cmake_minimum_required(VERSION 3.25)
# Bad command lines: each stops the driver with exit code 2, prints nothing on standard output
# and says on standard error what was wrong, naming the file or the option.
# -DCLI=program -DWORDS=folder -DSCRIPTS=folder of scripts -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/two-lists)
file(COPY ${WORDS}/antonyms.txt ${WORDS}/synonyms.txt DESTINATION ${WORK}/two-lists)
file(WRITE ${WORK}/bad-ads.json "{\"video_seconds\": \"long\"}")
file(WRITE ${WORK}/broken-ads.json "{\"video_seconds\": ")
set(script ${SCRIPTS}/first_level.txt)

set(failures "")
# expect(STDERR_PART ARG...): the run must exit 2 with STDERR_PART in its standard error.
function(expect part)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  string(FIND "${err}" "${part}" at)
  if(NOT code EQUAL 2 OR at EQUAL -1 OR NOT out STREQUAL "")
    string(JOIN " " line ${ARGN})
    set(failures "${failures}\n  ${line}: exit ${code}, expected 2 and '${part}' on stderr; got\n"
                 "    stdout: ${out}\n    stderr: ${err}" PARENT_SCOPE)
  endif()
endfunction()

expect("${WORK}/missing.json" --ads ${WORK}/missing.json ${script})
expect("video_seconds" --ads ${WORK}/bad-ads.json ${script})
expect("${WORK}/broken-ads.json" --ads ${WORK}/broken-ads.json ${script})
expect("--words ${WORK}/nowhere: not a folder" --words ${WORK}/nowhere ${script})
expect("homophones.txt" --words ${WORK}/two-lists ${script})
expect("expected WIDTHxHEIGHT" --screen 750 ${script})
expect("expected WIDTHxHEIGHT" --screen 0x1334 ${script})
expect("--dpi" --dpi -1 ${script})
expect("--seed many" --seed many ${script})
expect("--seed -1" --seed -1 ${script})
expect("cannot read the script ${WORK}/missing.txt" ${WORK}/missing.txt)
expect("SCRIPT" --seed 1)
expect("--data ${WORK}: expected a folder" --data ${WORK} ${script})

execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE out RESULT_VARIABLE code)
string(FIND "${out}" "--seed" at)
if(NOT code EQUAL 0 OR at EQUAL -1)
  set(failures "${failures}\n  --help: exit ${code}, stdout:\n${out}")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "bad options not refused as expected:${failures}")
endif()
