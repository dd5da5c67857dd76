# The game's version and its release date come from one file, VERSION at the
# top of the tree: its first line is the version the game's own screens show
# (x.y.z), its second the day of that release (YYYY-MM-DD). --version, the
# packages, the manual page, the AppStream data and the Windows program's
# version information take them from here; debian/changelog follows it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../VERSION KF_VERSION_LINES LIMIT_COUNT 2)
list(LENGTH KF_VERSION_LINES KF_VERSION_LINE_COUNT)
if(NOT KF_VERSION_LINE_COUNT EQUAL 2)
  message(FATAL_ERROR "VERSION holds no version and date (two lines: 1.2.3 and 2026-12-24)")
endif()
list(GET KF_VERSION_LINES 0 KF_VERSION)
list(GET KF_VERSION_LINES 1 KF_RELEASE_DATE)
if(NOT KF_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION's first line is no version such as 1.2.3: \"${KF_VERSION}\"")
endif()
if(NOT KF_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$")
  message(FATAL_ERROR "VERSION's second line is no date such as 2026-12-24: \"${KF_RELEASE_DATE}\"")
endif()
