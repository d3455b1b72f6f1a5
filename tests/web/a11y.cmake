# The accessibility tests of the web build (a11y_test.mjs), one CTest test per part: a level
# played by keyboard alone through the page's document for screen readers, a drag followed
# with the finger held, the accessibility tree on every screen, and axe-core on every screen.
# Included by CMakeLists.txt beside it once node and the web folder are there.
foreach(part keyboard taps drag motion tree axe)
  add_test(NAME web_a11y_${part}
           COMMAND ${LEXITRAIL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/a11y_test.mjs
                   --web ${LEXITRAIL_WEB_DIR} --part ${part}
                   --shots ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
  set_tests_properties(web_a11y_${part} PROPERTIES TIMEOUT 180 LABELS "web;browser")
endforeach()
