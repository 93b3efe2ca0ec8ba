# Installation and the Debian package. The layout follows the Debian policy
# for games: the program in games/, its read-only files in share/games/quarrow/,
# the player's own files never in either (the program keeps them in his data
# folder). `cmake --install build --prefix DIR` gives the same layout under DIR.
set(QUARROW_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# What an installation holds is built by the target quarrow_package (the game
# with its pictures, sounds and caves, and its documents); `make deb` builds
# it and then the package. An installation builds nothing itself, so that the
# package does not wait for the tests, benchmarks and fuzz programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(quarrow_package)
set(QUARROW_GENERATED ${CMAKE_BINARY_DIR}/packaging)
set(QUARROW_CONTACT "Quarrow team <quarrow@example.org>")
set(QUARROW_HOMEPAGE "https://quarrow.example.org/")

install(TARGETS quarrow RUNTIME DESTINATION ${QUARROW_INSTALL_BINDIR})
# A stripped program also loses the compilers' version notes, as Debian's own
# packages do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUARROW_INSTALL_BINDIR}/quarrow\")
endif()")
# SOMU/ and gfx/ as whole folders: whatever the asset program writes is played or shown.
install(DIRECTORY ${QUARROW_BIN}/gfx ${QUARROW_BIN}/SOMU DESTINATION ${QUARROW_INSTALL_FILESDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${QUARROW_INSTALL_FILESDIR}/data
        FILES_MATCHING PATTERN "*.lvl" PATTERN "settings.txt" PATTERN "1.sco")
install(FILES ${QUARROW_PACKAGING}/quarrow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The kind of a replay file, so that a file manager opens one with the game.
install(FILES ${QUARROW_PACKAGING}/quarrow-replay.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quarrow.xml)
install(FILES ${QUARROW_PACKAGING}/org.example.quarrow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons at every size, drawn by the asset program.
install(DIRECTORY ${QUARROW_BIN}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page and the Debian change log, compressed as Debian wants them:
# at the highest level and without a time stamp, so that every build gives
# the same bytes.
find_program(QUARROW_GZIP gzip REQUIRED)
set(QUARROW_MANPAGE ${QUARROW_GENERATED}/quarrow.6.gz)
set(QUARROW_CHANGELOG ${QUARROW_GENERATED}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${QUARROW_MANPAGE} ${QUARROW_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARROW_GENERATED}
  COMMAND sh -c "${QUARROW_GZIP} -9nc ${QUARROW_PACKAGING}/quarrow.6 > ${QUARROW_MANPAGE}"
  COMMAND sh -c "${QUARROW_GZIP} -9nc ${QUARROW_PACKAGING}/changelog > ${QUARROW_CHANGELOG}"
  DEPENDS ${QUARROW_PACKAGING}/quarrow.6 ${QUARROW_PACKAGING}/changelog
  VERBATIM)
add_custom_target(quarrow_docs ALL DEPENDS ${QUARROW_MANPAGE} ${QUARROW_CHANGELOG})
add_dependencies(quarrow_package quarrow quarrow_docs)
install(FILES ${QUARROW_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QUARROW_PACKAGING}/copyright ${QUARROW_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarrow)
# What lintian says of an upload to Debian's own archive that this package is not.
install(FILES ${QUARROW_PACKAGING}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quarrow)

# The change log's latest entry is the version being built.
file(STRINGS ${QUARROW_PACKAGING}/changelog QUARROW_CHANGELOG_TOP LIMIT_COUNT 1)
set(QUARROW_DEBIAN_REVISION 1)
if(NOT QUARROW_CHANGELOG_TOP MATCHES "^quarrow \\(${PROJECT_VERSION}-${QUARROW_DEBIAN_REVISION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}-${QUARROW_DEBIAN_REVISION}")
endif()

set(CPACK_PACKAGE_NAME quarrow)
set(CPACK_PACKAGE_VENDOR "The Quarrow team")
set(CPACK_PACKAGE_CONTACT "${QUARROW_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: a dwarf in fifty caves of gems, trolls and rogues")
set(CPACK_PACKAGE_DESCRIPTION
    "Quarrow is a single-player arcade game. Steer Tamrek the dwarf
through fifty caves of 18 by 18 cells, collecting rubies, emeralds,
amethysts and diamonds while trolls and rogues roam. A troll's touch
costs a life, a rogue steals every gem Tamrek carries, and a swig of
ale lets him knock both out for a while. When every gem of a cave is
taken, a key gem appears; take it and a portal opens to the next
cave, against the cave's clock.

It is played with the arrow keys, the space bar and F1, or with a game
pad; the screens around the game work with the keyboard alone, a game
pad alone or the mouse. Pictures, sounds and tunes are the game's own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUARROW_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUARROW_HOMEPAGE})
# The libraries the binary links, as dpkg-shlibdeps finds them (see
# CPackProject.cmake.in), and what it reads at run time: the font of its
# texts and the library that draws them (loaded with the first text, so no
# link names it), and FluidSynth with a General MIDI soundfont for MIDI tunes
# (loaded only when one plays).
set(QUARROW_RUNTIME_DEPENDS "fonts-liberation2, libsdl2-ttf-2.0-0 (>= 2.20), libfluidsynth3, timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QUARROW_RUNTIME_DEPENDS}")
configure_file(${QUARROW_PACKAGING}/CPackProject.cmake.in ${QUARROW_GENERATED}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${QUARROW_GENERATED}/CPackProject.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
include(CPack)
