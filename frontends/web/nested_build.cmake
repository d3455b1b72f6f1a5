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
# What the browser build is made from: the core, the frontends' shared code, the web frontend and
# its page, the data it packs and the build files. The nested tree is built again only when one
# of these changes (or its output is gone); its own build then does what is out of date. A new
# folder the browser build reads goes in this list.
file(GLOB_RECURSE web_inputs CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/base/* ${PROJECT_SOURCE_DIR}/engine/* ${PROJECT_SOURCE_DIR}/adsdk/*
     ${PROJECT_SOURCE_DIR}/game/* ${PROJECT_SOURCE_DIR}/frontends/common/*
     ${PROJECT_SOURCE_DIR}/frontends/web/* ${PROJECT_SOURCE_DIR}/assets/*
     ${PROJECT_SOURCE_DIR}/scenes/*)
list(APPEND web_inputs ${PROJECT_SOURCE_DIR}/CMakeLists.txt ${PROJECT_SOURCE_DIR}/CMakePresets.json)
if(EXISTS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  list(APPEND web_inputs /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
endif()
include(ExternalProject)
ExternalProject_Add(lexitrail_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-build
  # The web preset of CMakePresets.json, through emcmake, into this build's web-build.
  CONFIGURE_COMMAND ${web_env} ${LEXITRAIL_EMCMAKE} ${CMAKE_COMMAND} --preset web -S <SOURCE_DIR>
                    -B <BINARY_DIR> -DLEXITRAIL_WEB_OUTPUT_DIR=${LEXITRAIL_WEB_DIR}
                    -DLEXITRAIL_HOST_JSON_INCLUDE=${json_include}
                    -DLEXITRAIL_RSVG_CONVERT=${LEXITRAIL_RSVG_CONVERT}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${LEXITRAIL_BUILD_JOBS}
  BUILD_BYPRODUCTS ${LEXITRAIL_WEB_DIR}/sw.js ${LEXITRAIL_WEB_DIR}/lexitrail.wasm
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
ExternalProject_Add_StepDependencies(lexitrail_web build ${web_inputs})
set(LEXITRAIL_WEB_BUILT ON)

include(GNUInstallDirs)
install(DIRECTORY ${LEXITRAIL_WEB_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lexitrail/web)
