# The game's version and release date come from one place: the newest entry
# of debian/changelog. The Debian package, the CPack packages, --version,
# the AppStream data and the Windows program's version information all take
# them from here.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog KF_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT KF_CHANGELOG_TOP MATCHES "^kingfisher \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not start with a version: ${KF_CHANGELOG_TOP}")
endif()
set(KF_VERSION ${CMAKE_MATCH_1})

# The date of that entry, " -- Name <mail>  Thu, 24 Dec 2026 00:00:00 +0000",
# as the AppStream data writes it: 2026-12-24.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog KF_CHANGELOG_SIGNED REGEX "^ -- "
     LIMIT_COUNT 1)
if(NOT KF_CHANGELOG_SIGNED MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's first entry has no date: ${KF_CHANGELOG_SIGNED}")
endif()
set(KF_RELEASE_DAY ${CMAKE_MATCH_1})
set(KF_RELEASE_YEAR ${CMAKE_MATCH_3})
set(KF_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND KF_MONTHS ${CMAKE_MATCH_2} KF_RELEASE_MONTH)
if(KF_RELEASE_MONTH LESS 0)
  message(FATAL_ERROR "debian/changelog's first entry names no month: ${KF_CHANGELOG_SIGNED}")
endif()
math(EXPR KF_RELEASE_MONTH "${KF_RELEASE_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
if(KF_RELEASE_MONTH LESS 10)
  set(KF_RELEASE_MONTH 0${KF_RELEASE_MONTH})
endif()
if(KF_RELEASE_DAY LESS 10)
  set(KF_RELEASE_DAY 0${KF_RELEASE_DAY})
endif()
set(KF_RELEASE_DATE ${KF_RELEASE_YEAR}-${KF_RELEASE_MONTH}-${KF_RELEASE_DAY})
