# Where `cmake --install` puts the game, and the packages CPack builds.
#
#   usual layout      bin/kingfisher, share/kingfisher/strings/,
#                     share/doc/kingfisher/, share/man/man6/kingfisher.6.gz,
#                     the desktop entry, icons and AppStream data under share/
#   Debian layout     -DKF_DEBIAN_LAYOUT=ON: Debian's layout for games,
#                     /usr/games/kingfisher and /usr/share/games/kingfisher/
#   Windows zip       kingfisher.exe, strings\ and README.txt side by side
#
# The game finds the installed announcement files from its own program file,
# through the path from the program's folder to the data folder, so any
# prefix works; finding them there is also how it knows it is installed (and
# so keeps the player's files in the player's data folder).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/c_string.cmake)

option(KF_DEBIAN_LAYOUT "Install in Debian's layout for games (for the Debian packages)" OFF)
option(KF_DEBHELPER "debhelper installs the changelog, copyright and lintian overrides" OFF)
# The maintainer, as in debian/control: the owner's address, the owner's to
# change.
set(KF_DEBIAN_MAINTAINER "Kingfisher developers <kingfisher@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
# The name the desktop knows the game by (desktop entry, icon, AppStream).
set(KF_APP_ID org.example.kingfisher)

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
kf_c_string(KF_DATA_FROM_PROGRAM_LITERAL "${KF_DATA_FROM_PROGRAM}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/kf_layout.h
     CONTENT "// Written by the build from its install layout.\n#pragma once\n#define KF_DATA_FROM_PROGRAM @KF_DATA_FROM_PROGRAM_LITERAL@\n"
     @ONLY)
# A program run from its build tree shows the source tree's pages from any
# folder: the build names them in a file beside the program, which no
# install copies (so the installed program holds no path of this tree).
if(NOT EMSCRIPTEN)
  file(GENERATE OUTPUT $<TARGET_FILE_DIR:kingfisher>/kingfisher-source-strings.txt
       CONTENT "${CMAKE_CURRENT_SOURCE_DIR}/strings\n")
endif()
set_property(SOURCE src/shell/options.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KF_VERSION="${KF_VERSION}")

install(TARGETS kingfisher RUNTIME DESTINATION ${KF_BIN_DIR})
# A stripped install (`make install`, the CPack packages) leaves out the
# compilers' names too: strip keeps the .comment section that holds them.
if(NOT WIN32 AND NOT EMSCRIPTEN AND CMAKE_OBJCOPY)
  install(CODE "set(KF_OBJCOPY \"${CMAKE_OBJCOPY}\")\nset(KF_PROGRAM_PATH ${KF_BIN_DIR}/kingfisher)")
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "${KF_OBJCOPY}" --remove-section=.comment
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${KF_PROGRAM_PATH}"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "objcopy cannot take the .comment section out of the program")
      endif()
    endif()
  ]])
endif()
install(FILES strings/notice1.jvq strings/notice2.jvq DESTINATION ${KF_DATA_DIR}/strings)

# The player's README: plain text beside the program, the part every
# player reads and the part of the player's system, with Windows line ends
# in the zip.
if(WIN32)
  set(KF_README_START "Double-click kingfisher.exe, or start it in a console.")
  set(KF_README_PLATFORM doc/README.player.windows)
  set(KF_README ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
  set(KF_README_NEWLINES CRLF)
else()
  set(KF_README_START "Start kingfisher in a terminal, or pick Kingfisher from the Games menu.")
  set(KF_README_PLATFORM doc/README.player.posix)
  set(KF_README ${CMAKE_CURRENT_BINARY_DIR}/README)
  set(KF_README_NEWLINES UNIX)
endif()
file(READ doc/README.player KF_README_TEXT)
file(READ ${KF_README_PLATFORM} KF_README_PLATFORM_TEXT)
file(CONFIGURE OUTPUT ${KF_README} CONTENT "${KF_README_TEXT}${KF_README_PLATFORM_TEXT}" @ONLY
     NEWLINE_STYLE ${KF_README_NEWLINES})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/README.player
                                                               ${KF_README_PLATFORM})
install(FILES ${KF_README} DESTINATION ${KF_DOC_DIR})

# Debian wants its manual pages and long documents compressed, without a
# time stamp in them.
function(kf_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
if(NOT WIN32)
  configure_file(doc/kingfisher.6.in ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6 @ONLY)
  kf_gzip(${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6 ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz)
  set(KF_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kingfisher.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  if(KF_DEBIAN_LAYOUT)
    kf_gzip(${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz)
    list(APPEND KF_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz DESTINATION ${KF_DOC_DIR})
  else()
    install(FILES README.md DESTINATION ${KF_DOC_DIR})
  endif()
  if(KF_DEBIAN_LAYOUT AND NOT KF_DEBHELPER)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
      message(FATAL_ERROR "KF_DEBIAN_LAYOUT packs debian/changelog and debian/copyright: "
                          "this tree has no debian/")
    endif()
    kf_gzip(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
            ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    list(APPEND KF_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz debian/copyright
            DESTINATION ${KF_DOC_DIR})
    install(FILES debian/kingfisher.lintian-overrides DESTINATION share/lintian/overrides
            RENAME kingfisher)
  endif()
  add_custom_target(kf_gzipped ALL DEPENDS ${KF_GZIPPED})
  include(${CMAKE_CURRENT_LIST_DIR}/desktop.cmake)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/packages.cmake)
