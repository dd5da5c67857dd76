# The version the game shows on its login screen is the first two parts of
# the one in debian/changelog, which the packages and --version carry.
#   cmake -DSOURCE=<source dir> -DVERSION=<x.y.z> -P check_version.cmake
string(REGEX MATCH "^[0-9]+\\.[0-9]+" shown ${VERSION})
file(READ ${SOURCE}/src/screens/login.cpp login)
string(FIND "${login}" "\"版本:v${shown} - " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the login screen does not show v${shown} (the version is ${VERSION})")
endif()
message(STATUS "version: ok, ${VERSION} shown as v${shown}")
