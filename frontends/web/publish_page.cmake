# Makes the static folder OUT from the page's files in STAGE:
#  - the sprites (sprites/NAME.svg) go into one file, sprites.json, and the meanings
#    (meanings/NAME.meanings.txt) into meanings.json;
#  - every file but index.html, sw.js, the manifest, the app icons (the manifest and the home
#    screen name them) and the licence texts is named by its contents, NAME.HASH.EXT (the first
#    ten hex digits of its SHA-256), so a host can let browsers keep it for a year;
#  - index.html gets those names where it quotes a file ("app.js", url("fonts/...")), the font
#    FONT (its stage name) where it says @FONT@ and its format at @FONT_FORMAT@ and @FONT_TYPE@,
#    and, at @FILES@, a script that gives the page the table of published names and the names of
#    the texts it brings the game after the title (LexitrailLaterTexts);
#  - sw.js is written from TEMPLATE: @CACHE_NAME@ becomes "lexitrail-" and a hash of every
#    published file (names and contents), @FILES@ the files its install keeps (all but the
#    launchers' app icons and the licence texts, which the game never needs offline; the SVG
#    icon is the page's own);
#  - whatever an earlier build left in OUT that this one does not publish is removed.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE staged RELATIVE ${STAGE} ${STAGE}/*)
list(REMOVE_ITEM staged index.html)
list(SORT staged)
file(READ ${STAGE}/index.html html)
if(FONT MATCHES "\\.woff2$")
  string(REPLACE "@FONT_FORMAT@" "woff2" html "${html}")
  string(REPLACE "@FONT_TYPE@" "font/woff2" html "${html}")
else()
  string(REPLACE "@FONT_FORMAT@" "truetype" html "${html}")
  string(REPLACE "@FONT_TYPE@" "font/ttf" html "${html}")
endif()
string(REPLACE "@FONT@" "${FONT}" html "${html}")

# Files that travel as one JSON file (key -> text): one request instead of one per file, which
# on a phone network's round trips is most of their time. The files under STAGE/DIR/ matching
# PATTERN (its first group, after PREFIX, is the key) go into STAGE/../page-bundle/JSON and out
# of `staged`; KEYS_VAR gets the keys.
function(bundle_files dir pattern prefix json keys_var)
  set(bundle "{")
  set(keys "")
  foreach(f ${staged})
    if(NOT f MATCHES "^${dir}/${pattern}$")
      continue()
    endif()
    set(key "${prefix}${CMAKE_MATCH_1}")
    file(READ ${STAGE}/${f} text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    if(NOT bundle STREQUAL "{")
      string(APPEND bundle ",\n")
    endif()
    string(APPEND bundle "\"${key}\":\"${text}\"")
    list(APPEND keys ${key})
    list(REMOVE_ITEM staged ${f})
  endforeach()
  string(APPEND bundle "}\n")
  set(bundle_dir ${STAGE}/../page-bundle)
  file(MAKE_DIRECTORY ${bundle_dir})
  file(WRITE ${bundle_dir}/${json}.new "${bundle}")
  file(COPY_FILE ${bundle_dir}/${json}.new ${bundle_dir}/${json} ONLY_IF_DIFFERENT)
  list(APPEND staged ${json})
  set(staged ${staged} PARENT_SCOPE)
  set(${keys_var} ${keys} PARENT_SCOPE)
endfunction()
# Every sprite's SVG (name -> SVG text).
bundle_files(sprites "(.*)\\.svg" "" sprites.json sprite_names)
# The level-complete panel's meanings, the largest of the game's texts: not in lexitrail.data, so
# the title does not wait for them; the page fetches them once the title is up and hands them to
# the game under their resource names ("words/antonyms.meanings.txt").
bundle_files(meanings "(.*\\.meanings\\.txt)" "words/" meanings.json later_texts)

set(published index.html sw.js)
set(summary "")
set(table "")
set(kept "  \"./\",\n")
list(SORT staged)
foreach(f ${staged})
  set(from ${STAGE}/${f})
  if(f STREQUAL "sprites.json" OR f STREQUAL "meanings.json")
    set(from ${STAGE}/../page-bundle/${f})
  endif()
  file(SHA256 ${from} sum)
  if(f STREQUAL "manifest.webmanifest" OR f MATCHES "^icons/" OR f MATCHES "\\.txt$")
    set(name ${f})
  else()
    string(SUBSTRING ${sum} 0 10 short)
    string(REGEX REPLACE "^(.*)\\.([^./]+)$" "\\1.${short}.\\2" name ${f})
    string(REPLACE "\"${f}\"" "\"${name}\"" html "${html}")
    if(table)
      string(APPEND table ",")
    endif()
    string(APPEND table "\"${f}\":\"${name}\"")
  endif()
  if((f STREQUAL "icons/icon.svg" OR NOT f MATCHES "^icons/") AND NOT f MATCHES "\\.txt$")
    string(APPEND kept "  \"${name}\",\n")
  endif()
  string(APPEND summary "${name} ${sum}\n")
  list(APPEND published ${name})
  get_filename_component(dir ${OUT}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${OUT}/${name} ONLY_IF_DIFFERENT)
endforeach()
set(later "")
foreach(name ${later_texts})
  if(later)
    string(APPEND later ",")
  endif()
  string(APPEND later "\"${name}\"")
endforeach()
string(REPLACE "@FILES@"
       "<script>var LexitrailFiles = {${table}}; var LexitrailLaterTexts = [${later}];</script>"
       html "${html}")
file(WRITE ${OUT}/index.html.new "${html}")
file(COPY_FILE ${OUT}/index.html.new ${OUT}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/index.html.new)
file(SHA256 ${OUT}/index.html sum)
string(APPEND summary "index.html ${sum}\n")

string(SHA256 build_hash "${summary}")
string(SUBSTRING ${build_hash} 0 16 build_hash)
set(CACHE_NAME "lexitrail-${build_hash}")
set(FILES "${kept}")
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)

file(GLOB_RECURSE existing RELATIVE ${OUT} ${OUT}/*)
foreach(f ${existing})
  if(NOT f IN_LIST published)
    file(REMOVE ${OUT}/${f})
  endif()
endforeach()
