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
find_program(LEXITRAIL_TERSER terser)
if(NOT LEXITRAIL_TERSER)
  message(STATUS "Web build skipped: terser, which minifies the page's scripts, was not found "
                 "(scripts/install-deps installs terser)")
  return()
endif()

# The page's font is cut down with fontTools (and packed as WOFF2 with brotli): Debian's Python
# has them once scripts/install-deps has run. Without them the page ships the whole font.
set(LEXITRAIL_FONT_PYTHON "")
set(LEXITRAIL_FONT_FLAVOR ttf)
foreach(python /usr/bin/python3 python3)
  find_program(candidate NAMES ${python} NO_CACHE)
  if(NOT candidate)
    continue()
  endif()
  execute_process(COMMAND ${candidate} -c "import fontTools.subset" RESULT_VARIABLE no_tools
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_tools)
    continue()
  endif()
  set(LEXITRAIL_FONT_PYTHON ${candidate})
  execute_process(COMMAND ${candidate} -c "import brotli" RESULT_VARIABLE no_brotli
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT no_brotli)
    set(LEXITRAIL_FONT_FLAVOR woff2)
  endif()
  break()
endforeach()
if(NOT LEXITRAIL_FONT_PYTHON)
  message(STATUS "Web page ships the whole font: no Python with fontTools was found "
                 "(scripts/install-deps installs python3-fonttools and python3-brotli)")
elseif(LEXITRAIL_FONT_FLAVOR STREQUAL ttf)
  message(STATUS "Web page's font is a cut-down TTF: Python's brotli, which WOFF2 needs, is missing")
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
     ${PROJECT_SOURCE_DIR}/scenes/* ${PROJECT_SOURCE_DIR}/tools/font_subset/*)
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
                    -DLEXITRAIL_TERSER=${LEXITRAIL_TERSER}
                    -DLEXITRAIL_FONT_PYTHON=${LEXITRAIL_FONT_PYTHON}
                    -DLEXITRAIL_FONT_FLAVOR=${LEXITRAIL_FONT_FLAVOR}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${LEXITRAIL_BUILD_JOBS}
  BUILD_BYPRODUCTS ${LEXITRAIL_WEB_DIR}/sw.js ${LEXITRAIL_WEB_DIR}/index.html
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
ExternalProject_Add_StepDependencies(lexitrail_web build ${web_inputs})
set(LEXITRAIL_WEB_BUILT ON)

include(GNUInstallDirs)
install(DIRECTORY ${LEXITRAIL_WEB_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lexitrail/web)
