# The Debian package: `cmake --build build --target package` makes build/lexitrail_VERSION_ARCH.deb
# from every install() rule, with the dependencies dpkg-shlibdeps finds in the built programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexitrail)
set(CPACK_PACKAGE_VENDOR "The Lexitrail developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEXITRAIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LEXITRAIL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "word puzzle: follow the trail of letters to find the word
Lexitrail is a word puzzle with three game types: antonyms, homophones and
synonyms. Each level shows a word; the letters of its partner word lie along a
trail of touching cells on a 5 x 5 board. Drag across touching cells,
diagonals included, to spell the answer. Solved levels pay coins, which buy
hints. Progress is saved after every change.

The ads are simulated and marked SAMPLE AD: no ad network is contacted.
The package also holds lexitrail-cli, which runs the game from a script
without a window.")
if(TARGET lexitrail)
  # The desktop game draws every text in this font (LEXITRAIL_FONT), and loads SDL_mixer (once a
  # sound device opens) and SDL_image (at its first picture) at run time, where dpkg-shlibdeps
  # cannot see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0")
endif()
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
