# CI runs the README's test command exactly: the command under **Test** in README.md must be the
# last line of .ci/run. Run by the test ci_runs_the_readme_test_command.
file(READ ${SOURCE}/README.md readme)
string(REGEX MATCH "\\*\\*Test\\*\\*[^`]*```sh\n([^\n]+)\n```" found "${readme}")
if(NOT found)
  message(FATAL_ERROR "README.md has no **Test** command in a sh block")
endif()
set(readme_command "${CMAKE_MATCH_1}")
file(STRINGS ${SOURCE}/.ci/run ci_lines)
list(GET ci_lines -1 ci_command)
if(NOT ci_command STREQUAL readme_command)
  message(FATAL_ERROR ".ci/run runs\n  ${ci_command}\nbut the README's test command is\n  ${readme_command}")
endif()
message(STATUS "CI runs the README's test command")
