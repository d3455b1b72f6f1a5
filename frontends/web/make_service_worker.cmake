# Writes DIR/sw.js from TEMPLATE: @CACHE_NAME@ becomes "lexitrail-" and a hash of every file in
# DIR (names and contents), @FILES@ the list of those files, so each build that changes any
# file gets a cache of its own.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(summary "")
set(listed "  \"./\",\n")
foreach(f ${files})
  file(SHA256 ${DIR}/${f} sum)
  string(APPEND summary "${f} ${sum}\n")
  string(APPEND listed "  \"${f}\",\n")
endforeach()
string(SHA256 build_hash "${summary}")
string(SUBSTRING ${build_hash} 0 16 build_hash)
set(CACHE_NAME "lexitrail-${build_hash}")
set(FILES "${listed}")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
