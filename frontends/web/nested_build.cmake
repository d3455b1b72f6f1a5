# The browser build, nested in the native one: emcmake configures this same source tree with
# emscripten into build/web-build, and its build fills build/web with the static folder the game
# is served from. Skipped, with a message, when emscripten is not installed.
option(LEXITRAIL_WEB "Build the browser game into build/web (needs emscripten)" ON)
set(LEXITRAIL_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(LEXITRAIL_WEB_BUILT OFF)
if(NOT LEXITRAIL_WEB OR LEXITRAIL_SANITIZE OR LEXITRAIL_TSAN OR LEXITRAIL_NESTED_SANITIZER_BUILD)
  return()
endif()
find_program(LEXITRAIL_EMCMAKE emcmake)
find_program(LEXITRAIL_EMXX em++)
if(NOT LEXITRAIL_EMCMAKE OR NOT LEXITRAIL_EMXX)
  message(STATUS "Web build skipped: emcmake and em++ were not found "
                 "(scripts/install-deps installs emscripten)")
  return()
endif()
find_program(LEXITRAIL_RSVG_CONVERT rsvg-convert)
if(NOT LEXITRAIL_RSVG_CONVERT)
  message(STATUS "Web build skipped: rsvg-convert, which draws the app icons, was not found "
                 "(scripts/install-deps installs librsvg2-bin)")
  return()
endif()

get_target_property(json_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET json_include 0 json_include)
# Debian's emscripten runs its optimiser under node, which finds its modules here.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
include(ExternalProject)
ExternalProject_Add(lexitrail_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-build
  CONFIGURE_COMMAND ${web_env} ${LEXITRAIL_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR>
                    -B <BINARY_DIR> -G Ninja -DCMAKE_BUILD_TYPE=Release
                    -DLEXITRAIL_WEB_OUTPUT_DIR=${LEXITRAIL_WEB_DIR}
                    -DLEXITRAIL_HOST_JSON_INCLUDE=${json_include}
                    -DLEXITRAIL_RSVG_CONVERT=${LEXITRAIL_RSVG_CONVERT}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
set(LEXITRAIL_WEB_BUILT ON)

include(GNUInstallDirs)
install(DIRECTORY ${LEXITRAIL_WEB_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lexitrail/web)
