# The packages CPack builds: the Debian package (`make package`, which
# passes Debian's build flags and SOURCE_DATE_EPOCH, so that two builds of
# one commit are the same file) and the Windows zip. The source tarball is
# `make dist` (git archive); CPack's own source package leaves out the
# build folders and the repository.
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
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME kingfisher-${KF_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/obj-[^/]*/"
    "/node_modules/" "/debian/build/" "/debian/kingfisher/" "/debian/\\\\.debhelper/")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kingfisher-${KF_VERSION}-windows)
  # Entries sorted by name, whatever order the file system lists them in.
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip_sorted.cmake)
  set(CPACK_KF_CMAKE_COMMAND ${CMAKE_COMMAND})
else()
  set(CPACK_GENERATOR DEB)
  # /usr for the .deb alone (set as CPack runs it): the source package
  # keeps the tree's own paths.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_prefix.cmake)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KF_DEBIAN_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # curl fetches the update feed and xdg-utils opens the download page, of a
  # site that a package names only when it is built with one.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "curl, xdg-utils")
endif()
include(CPack)
