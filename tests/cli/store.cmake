cmake_minimum_required(VERSION 3.25)
# --store keeps what one run saved for the next run, and a store that cannot be opened stops
# the driver with a message naming the path before anything runs (exit code 3, as in the desktop
# game).
# -DCLI=program -DWORDS=folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(store ${WORK}/prefs.db)
file(WRITE ${WORK}/first.txt "set TOTAL_COIN 250\ntap btnPlay\ntap btnSyno\n")
file(WRITE ${WORK}/second.txt "dump\n")

execute_process(COMMAND ${CLI} --seed 1 --words ${WORDS} --store ${store} ${WORK}/first.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "first run exited with ${code}:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CLI} --seed 1 --words ${WORDS} --store ${store} ${WORK}/second.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(FIND "${out}" "\"prefs\":{\"GAME_TYPE\":2,\"REQUESTS\":2,\"TOTAL_COIN\":250}" at)
if(NOT code EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "second run (exit ${code}) does not show the saved keys:\n${out}\n${err}")
endif()

# A store in a folder that does not exist.
set(missing ${WORK}/no-such-folder/prefs.db)
execute_process(COMMAND ${CLI} --store ${missing} ${WORK}/second.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(FIND "${err}" "${missing}" named)
if(NOT code EQUAL 3 OR named EQUAL -1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "a store in a missing folder: exit ${code}, stdout:\n${out}\nstderr:\n${err}")
endif()

# A file that is not a store is refused and left as it was.
set(foreign ${WORK}/notes.txt)
file(WRITE ${foreign} "not a database\n")
execute_process(COMMAND ${CLI} --store ${foreign} ${WORK}/second.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
file(READ ${foreign} after)
string(FIND "${err}" "${foreign}" named)
if(NOT code EQUAL 3 OR named EQUAL -1 OR NOT after STREQUAL "not a database\n")
  message(FATAL_ERROR "a foreign file as store: exit ${code}, stderr:\n${err}\nfile now:\n${after}")
endif()
