cmake_minimum_required(VERSION 3.25)
# An installed driver finds the data installed beside it, wherever the prefix is and whatever
# the current folder: the installed word list is changed, and the installed program must read it.
# -DBUILD=build folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install into ${WORK}/prefix failed:\n${err}")
endif()
set(data ${WORK}/prefix/share/lexitrail)
foreach(file scenes/TitleScene.json scenes/GameScene.json assets/config.json assets/words/antonyms.txt
    assets/words/antonyms.meanings.txt assets/words/LICENSES)
  if(NOT EXISTS ${data}/${file})
    message(FATAL_ERROR "${data}/${file} was not installed")
  endif()
endforeach()
# Only the first level changes: the game refuses a list without all its levels.
file(READ ${data}/assets/words/antonyms.txt list)
string(FIND "${list}" "\n" first_end)
string(SUBSTRING "${list}" ${first_end} -1 rest)
file(WRITE ${data}/assets/words/antonyms.txt "installed-copy${rest}")
file(WRITE ${WORK}/play.txt "tap btnPlay\ntap btnAnto\ntext txtSrc\n")
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LEXITRAIL_DATA_DIR
                        ${WORK}/prefix/games/lexitrail-cli --seed 1 ${WORK}/play.txt
                WORKING_DIRECTORY ${WORK}/elsewhere
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(FIND "${out}" "log installed - copy\n" read_installed)
string(FIND "${out}" "text txtSrc INSTALLED\n" shown)
if(NOT code EQUAL 0 OR read_installed EQUAL -1 OR shown EQUAL -1)
  message(FATAL_ERROR "the installed driver (exit ${code}) did not play the installed data:\n"
                      "${out}\n${err}")
endif()
