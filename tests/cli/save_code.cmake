cmake_minimum_required(VERSION 3.25)
# Progress carried between two stores by a save code: --export writes it, --import reads it in
# one save and says what it held and the code of what it replaced; the settings' EXPORT puts
# the same code on the driver's clipboard and IMPORT asks before it replaces anything. A code
# that cannot be used leaves the store exactly as it was.
# -DCLI=program -DWORDS=folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(phone ${WORK}/phone.db)
set(desk ${WORK}/desk.db)

function(run)
  cmake_parse_arguments(R "" "EXIT" "ARGS" ${ARGN})
  execute_process(COMMAND ${CLI} ${R_ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE code)
  if(NOT code EQUAL R_EXIT)
    message(FATAL_ERROR "${R_ARGS}: exit ${code}, not ${R_EXIT}:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${what}' in:\n${text}")
  endif()
endfunction()

# One level solved and a video watched on the phone, two synonyms levels on the desk.
file(WRITE ${WORK}/phone.txt "set TOTAL_COIN 205\nset CURRENT_LEVEL_0 3\nset SOUND_OFF 1\n")
file(WRITE ${WORK}/desk.txt "set CURRENT_LEVEL_2 2\nset GAME_TYPE 2\nset TOTAL_COIN 10\n")
run(EXIT 0 ARGS --words ${WORDS} --store ${phone} ${WORK}/phone.txt)
run(EXIT 0 ARGS --words ${WORDS} --store ${desk} ${WORK}/desk.txt)
run(EXIT 0 ARGS --store ${phone} --export)
string(STRIP "${out}" code)
if(NOT code MATCHES "^LT[0-9A-Z]+$")
  message(FATAL_ERROR "--export printed '${out}'")
endif()
run(EXIT 0 ARGS --store ${desk} --export)
string(STRIP "${out}" desk_code)

# A damaged code, a foreign one and a bare prefix change nothing.
string(SUBSTRING "${code}" 0 10 cut)
foreach(bad "${cut}" "hello" "LT0000")
  run(EXIT 2 ARGS --store ${desk} --import "${bad}")
  expect_in("${err}" "nothing was changed")
  run(EXIT 0 ARGS --store ${desk} --export)
  if(NOT out STREQUAL "${desk_code}\n")
    message(FATAL_ERROR "a refused code '${bad}' changed the store: ${out}")
  endif()
endforeach()

# The phone's code replaces the desk's progress, synonyms included, and says what it held.
run(EXIT 0 ARGS --store ${desk} --import "${code}")
if(NOT out MATCHES "imported: ANTONYMS LEVEL 4 / [0-9]+, HOMOPHONES LEVEL 1 / [0-9]+, SYNONYMS LEVEL 1 / [0-9]+, 205 COINS\n")
  message(FATAL_ERROR "--import says:\n${out}")
endif()
expect_in("${out}" "replaced: ${desk_code}\n")
file(WRITE ${WORK}/dump.txt "dump\n")
run(EXIT 0 ARGS --words ${WORDS} --store ${desk} ${WORK}/dump.txt)
expect_in("${out}" "\"prefs\":{\"CURRENT_LEVEL_0\":3,\"CURRENT_LEVEL_2\":0,\"GAME_TYPE\":0,\"SOUND_OFF\":1,\"TOTAL_COIN\":205}")

# The settings: EXPORT gives the same code; IMPORT of the desk's old code asks, and closing the
# dialog keeps the progress; REPLACE takes it.
file(WRITE ${WORK}/settings.txt
     "tap btnPlay\ntap btnAnto\ntap btnSettings\ntap btnExport\ntap canvasTransfer/btnOK\n"
     "paste ${desk_code}\ntap btnSettings\ntap btnImport\ntext canvasTransfer/txtContent\n"
     "tap canvasTransfer/btnClose\ndump\n"
     "tap btnSettings\ntap btnImport\ntap canvasTransfer/btnOK\nwait 0.1\ndump\n")
run(EXIT 0 ARGS --seed 1 --words ${WORDS} --store ${desk} ${WORK}/settings.txt)
expect_in("${out}" "clipboard ${code}\n")
if(NOT out MATCHES "THIS CODE HOLDS ANTONYMS LEVEL 1 / [0-9]+, HOMOPHONES LEVEL 1 / [0-9]+, SYNONYMS LEVEL 3 / [0-9]+, 10 COINS. REPLACE YOUR PROGRESS ON THIS DEVICE WITH IT[?]")
  message(FATAL_ERROR "IMPORT in the settings says:\n${out}")
endif()
string(REGEX MATCHALL "\"prefs\":{[^}]*}" prefs "${out}")
list(GET prefs 0 kept)
list(GET prefs 1 replaced)
if(NOT kept STREQUAL "\"prefs\":{\"CURRENT_LEVEL_0\":3,\"CURRENT_LEVEL_2\":0,\"GAME_TYPE\":0,\"SOUND_OFF\":1,\"TOTAL_COIN\":205}")
  message(FATAL_ERROR "closing the import dialog changed the progress: ${kept}")
endif()
if(NOT replaced STREQUAL "\"prefs\":{\"CURRENT_LEVEL_0\":0,\"CURRENT_LEVEL_2\":2,\"GAME_TYPE\":2,\"SOUND_OFF\":0,\"TOTAL_COIN\":10}")
  message(FATAL_ERROR "REPLACE did not take the code's progress: ${replaced}")
endif()
expect_in("${out}" "\"scene\":\"HomeScene\"")

# The command line's misuses.
run(EXIT 2 ARGS --import "${code}")
expect_in("${err}" "--import: needs --store PATH")
run(EXIT 2 ARGS --store ${desk} --export ${WORK}/dump.txt)
expect_in("${err}" "--export: runs instead of a script")
run(EXIT 2 ARGS --store ${desk} --export --import "${code}")
expect_in("${err}" "--export: cannot be given with --import")
