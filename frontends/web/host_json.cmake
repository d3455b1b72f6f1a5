# nlohmann-json for the browser build. It is header-only, so the build takes the host's headers,
# but by themselves: a link in the build folder points at nlohmann/ alone, so no other host
# header can be picked up in place of emscripten's own.
set(LEXITRAIL_HOST_JSON_INCLUDE "/usr/include" CACHE PATH
    "The host folder that holds nlohmann/json.hpp")
if(NOT EXISTS "${LEXITRAIL_HOST_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp is not in ${LEXITRAIL_HOST_JSON_INCLUDE} "
                      "(install nlohmann-json3-dev, or set LEXITRAIL_HOST_JSON_INCLUDE)")
endif()
set(host_json_dir ${CMAKE_BINARY_DIR}/host-json)
file(MAKE_DIRECTORY ${host_json_dir})
file(CREATE_LINK ${LEXITRAIL_HOST_JSON_INCLUDE}/nlohmann ${host_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${host_json_dir})
