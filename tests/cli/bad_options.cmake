cmake_minimum_required(VERSION 3.25)
# Bad command lines: each stops the driver with exit code 2, prints nothing on standard output
# and says on standard error what was wrong, naming the file or the option.
# -DCLI=program -DWORDS=folder -DSCRIPTS=folder of scripts -DWORK=scratch folder
# -DVERSION=the project's version
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/two-lists)
file(COPY ${WORDS}/antonyms.txt ${WORDS}/synonyms.txt DESTINATION ${WORK}/two-lists)
file(WRITE ${WORK}/bad-ads.json "{\"video_seconds\": \"long\"}")
file(WRITE ${WORK}/broken-ads.json "{\"video_seconds\": ")
set(script ${SCRIPTS}/first_level.txt)
# Word lists the start check refuses: one too short, one a device.
file(MAKE_DIRECTORY ${WORK}/short-list ${WORK}/device-list)
file(COPY ${WORDS}/antonyms.txt ${WORDS}/homophones.txt DESTINATION ${WORK}/short-list)
file(WRITE ${WORK}/short-list/synonyms.txt "last-final\nbig-large\n")
file(COPY ${WORDS}/homophones.txt ${WORDS}/synonyms.txt DESTINATION ${WORK}/device-list)
file(CREATE_LINK /dev/zero ${WORK}/device-list/antonyms.txt SYMBOLIC)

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

# Every message takes the one form "lexitrail-cli: SUBJECT: what is wrong".
expect("lexitrail-cli: --ads: ${WORK}/missing.json" --ads ${WORK}/missing.json ${script})
expect("lexitrail-cli: --ads: " --ads ${WORK}/bad-ads.json ${script})
expect("video_seconds" --ads ${WORK}/bad-ads.json ${script})
expect("lexitrail-cli: --ads: ${WORK}/broken-ads.json" --ads ${WORK}/broken-ads.json ${script})
expect("lexitrail-cli: --words: ${WORK}/nowhere: is not a folder" --words ${WORK}/nowhere ${script})
expect("lexitrail-cli: --words: ${WORK}/two-lists/homophones.txt: cannot be read: No such file"
       --words ${WORK}/two-lists ${script})
expect("lexitrail-cli: ${WORK}/short-list/synonyms.txt: line 3: the list holds 2 levels, but the game has 301"
       --words ${WORK}/short-list ${script})
expect("lexitrail-cli: --words: ${WORK}/device-list/antonyms.txt: is not a regular file (a character device)"
       --words ${WORK}/device-list ${script})
expect("lexitrail-cli: --screen: expected WIDTHxHEIGHT in pixels, like 750x1334, got '750'"
       --screen 750 ${script})
expect("lexitrail-cli: --screen: expected WIDTHxHEIGHT" --screen 0x1334 ${script})
expect("lexitrail-cli: --dpi: expected a density from 0 to 10000, got '-1'" --dpi -1 ${script})
expect("lexitrail-cli: --dpi: " --dpi 96dpi ${script})
expect("lexitrail-cli: --seed: expected a whole number from 0 to 18446744073709551615, got 'many'"
       --seed many ${script})
expect("lexitrail-cli: --seed: expected a whole number from 0 to 18446744073709551615, got '-1'"
       --seed -1 ${script})
expect("lexitrail-cli: --seed: " --seed 18446744073709551616 ${script})
expect("lexitrail-cli: --seed: " --seed +5 ${script})
expect("lexitrail-cli: --seed: needs a value" ${script} --seed)
expect("lexitrail-cli: --seed: given more than once; give it once" --seed 1 --seed 2 ${script})
expect("lexitrail-cli: --date: \"2027-02-29\" is no day of the calendar" --date 2027-02-29 ${script})
expect("lexitrail-cli: --date: \"30.12.2026\" is not a date written YYYY-MM-DD" --date 30.12.2026
       ${script})
expect("lexitrail-cli: --bogus: not an option of lexitrail-cli" --bogus ${script})
expect("lexitrail-cli: second.txt: unexpected argument" ${script} second.txt)
expect("lexitrail-cli: ${WORK}/missing.txt: cannot be read: No such file or directory (the script)"
       ${WORK}/missing.txt)
# Devices and folders where a file belongs, and a number too large for a double.
file(WRITE ${WORK}/huge-ads.json "{\n  \"seed\": 1e400\n}")
expect("lexitrail-cli: /dev/zero: is not a regular file (a character device) (the script)" /dev/zero)
expect("lexitrail-cli: ${WORK}: is not a regular file (a folder) (the script)" ${WORK})
expect("lexitrail-cli: --ads: /dev/zero: is not a regular file (a character device)"
       --ads /dev/zero ${script})
expect("lexitrail-cli: --ads: ${WORK}/huge-ads.json: line 2, column 15: not valid JSON: number"
       --ads ${WORK}/huge-ads.json ${script})
expect("lexitrail-cli: SCRIPT: missing" --seed 1)
expect("lexitrail-cli: --data: expected a folder holding" --data ${WORK} ${script})
expect("Run lexitrail-cli --help" --seed -1 ${script})

# An empty value names nothing: once --store '' played in memory and saved nothing, and the
# others quietly meant their defaults.
# (Run here, not through expect(): CMake drops an empty argument from a list.)
foreach(empty "--store;PATH" "--words;DIR" "--ads;FILE" "--data;DIR" ";FILE")
  list(GET empty 0 option)
  list(GET empty 1 type)
  if(option STREQUAL "")
    execute_process(COMMAND ${CLI} "" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    set(option SCRIPT)
  else()
    execute_process(COMMAND ${CLI} ${option} "" ${script}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  endif()
  string(FIND "${err}" "lexitrail-cli: ${option}: the value is empty (expected ${type})" at)
  if(NOT code EQUAL 2 OR at EQUAL -1 OR NOT out STREQUAL "")
    set(failures "${failures}\n  an empty ${option}: exit ${code}, stderr: ${err}")
  endif()
endforeach()
# A line break in a path cannot forge a second line on standard error.
set(forged "${WORK}/nl\n[error] forged")
expect("lexitrail-cli: --words: ${WORK}/nl?[error] forged: is not a folder\n" --words ${forged} ${script})
expect("lexitrail-cli: --data: expected a folder holding scenes/TitleScene.json and assets/config.json, got '${WORK}/nl?[error] forged'\n"
       --data ${forged} ${script})
# Timings beyond a day are refused by name (a huge one once hung the desktop's frame clock).
file(WRITE ${WORK}/slow-ads.json "{\"load_latency_seconds\": 1e18}")
expect("lexitrail-cli: --ads: ${WORK}/slow-ads.json: key 'load_latency_seconds': expected a number of seconds from 0 to 86400 (a day), got 1e+18"
       --ads ${WORK}/slow-ads.json ${script})

# --help and --version exit 0 and show the project's version.
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE out RESULT_VARIABLE code)
string(FIND "${out}" "--seed" seed_at)
string(FIND "${out}" "lexitrail-cli ${VERSION}\n" version_at)
if(NOT code EQUAL 0 OR seed_at EQUAL -1 OR NOT version_at EQUAL 0)
  set(failures "${failures}\n  --help: exit ${code}, stdout:\n${out}")
endif()
execute_process(COMMAND ${CLI} --version OUTPUT_VARIABLE out RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT out STREQUAL "lexitrail-cli ${VERSION}\n")
  set(failures "${failures}\n  --version: exit ${code}, expected 'lexitrail-cli ${VERSION}', got:\n${out}")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "bad options not refused as expected:${failures}")
endif()
