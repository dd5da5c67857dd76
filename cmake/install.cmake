# Where `cmake --install` puts the game, and the packages CPack builds.
#
#   usual layout      bin/kingfisher, share/kingfisher/strings/,
#                     share/doc/kingfisher/, share/man/man6/kingfisher.6.gz
#   Debian package    -DKF_DEBIAN_LAYOUT=ON: Debian's layout for games,
#                     /usr/games/kingfisher and /usr/share/games/kingfisher/
#   Windows zip       kingfisher.exe, strings\ and README.md side by side
#
# The game finds the installed announcement files from its own program file,
# through the path from the program's folder to the data folder, so any
# prefix works.
include(GNUInstallDirs)

set(KF_VERSION 1.1.0)
option(KF_DEBIAN_LAYOUT "Install in Debian's layout for games (for the Debian package)" OFF)
set(KF_DEBIAN_MAINTAINER "Kingfisher developers <kingfisher@example.org>" CACHE STRING
    "Maintainer named in the Debian package")

if(WIN32)
  set(KF_BIN_DIR .)
  set(KF_DATA_DIR .)
  set(KF_DOC_DIR .)
elseif(KF_DEBIAN_LAYOUT)
  set(KF_BIN_DIR games)
  set(KF_DATA_DIR share/games/kingfisher)
  set(KF_DOC_DIR share/doc/kingfisher)
else()
  set(KF_BIN_DIR ${CMAKE_INSTALL_BINDIR})
  set(KF_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kingfisher)
  set(KF_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
endif()
file(RELATIVE_PATH KF_DATA_FROM_PROGRAM /root/${KF_BIN_DIR} /root/${KF_DATA_DIR})
if(KF_DATA_FROM_PROGRAM STREQUAL "")
  set(KF_DATA_FROM_PROGRAM .)
endif()
set_property(SOURCE src/screens/announcements.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KF_DATA_FROM_PROGRAM="${KF_DATA_FROM_PROGRAM}")
set_property(SOURCE src/shell/options.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KF_VERSION="${KF_VERSION}")

install(TARGETS kingfisher RUNTIME DESTINATION ${KF_BIN_DIR})
install(FILES strings/notice1.jvq strings/notice2.jvq DESTINATION ${KF_DATA_DIR}/strings)
install(FILES README.md DESTINATION ${KF_DOC_DIR})

# Debian wants its manual pages and changelogs compressed, without a time
# stamp in them.
function(kf_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
if(NOT WIN32)
  kf_gzip(${CMAKE_CURRENT_SOURCE_DIR}/doc/kingfisher.6 ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz)
  set(KF_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  if(KF_DEBIAN_LAYOUT)
    configure_file(doc/debian/changelog.in debian/changelog @ONLY)
    kf_gzip(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
            ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
    list(APPEND KF_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz doc/debian/copyright
            DESTINATION ${KF_DOC_DIR})
    install(FILES doc/debian/lintian-overrides DESTINATION share/lintian/overrides
            RENAME kingfisher)
  endif()
  add_custom_target(kf_gzipped ALL DEPENDS ${KF_GZIPPED})
endif()

set(CPACK_PACKAGE_NAME kingfisher)
set(CPACK_PACKAGE_VERSION ${KF_VERSION})
set(CPACK_PACKAGE_VENDOR "Kingfisher developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle adventure in mazes of Chinese glyphs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A single-player puzzle adventure for the text console. The player steers\n"
       "a glyph through small mazes drawn with two-column Chinese glyphs. Every\n"
       "level hides a trick, and many of the rules a level announces are traps.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kingfisher-${KF_VERSION}-windows)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KF_DEBIAN_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS curl)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS xdg-utils)
endif()
include(CPack)
