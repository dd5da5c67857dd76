# The version in VERSION is the one the game shows on its own screens: in
# full in the command terminal's /versions and /compile and in the finale,
# its first two parts on the login screen; debian/changelog's newest entry is
# that version, with or without a Debian revision.
#   cmake -DSOURCE=<source dir> -DVERSION=<x.y.z> -P check_version.cmake
string(REGEX MATCH "^[0-9]+\\.[0-9]+" shown ${VERSION})
set(screens
    "src/screens/login.cpp|\"版本:v${shown} - "
    "src/screens/command_terminal.cpp|\"当前游戏版本:v${VERSION}\\n"
    "src/screens/command_terminal.cpp|\"编译:v${VERSION}."
    "src/chapter2/case8.cpp|\"恭喜通关v${VERSION}的全部内容!")
foreach(screen ${screens})
  string(REPLACE "|" ";" screen "${screen}")
  list(GET screen 0 file)
  list(GET screen 1 text)
  file(READ ${SOURCE}/${file} code)
  string(FIND "${code}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} does not show ${text} (VERSION says ${VERSION})")
  endif()
endforeach()

if(EXISTS ${SOURCE}/debian/changelog)
  file(STRINGS ${SOURCE}/debian/changelog top LIMIT_COUNT 1)
  string(REGEX REPLACE "^kingfisher \\(([^)-]*)(-[^)]*)?\\).*" "\\1" packaged "${top}")
  if(NOT packaged STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog's newest entry is ${packaged}, VERSION says ${VERSION}")
  endif()
endif()
message(STATUS "version: ok, ${VERSION} on the game's screens (v${shown} at the login)")
