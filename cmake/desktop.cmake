# The game on the desktop: its menu entry (it opens in a terminal), its
# icon in every usual size, and the AppStream data software centres show.
# The licence named in the AppStream data is the one debian/copyright
# grants, so that choosing a licence changes that file alone (name it there
# by its SPDX identifier). A tree without debian/ names none.
set(KF_COPYRIGHT ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright)
set(KF_LICENSE_ELEMENT "")
if(EXISTS ${KF_COPYRIGHT})
  file(STRINGS ${KF_COPYRIGHT} KF_LICENSE_LINE REGEX "^License: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^License: *" "" KF_LICENSE "${KF_LICENSE_LINE}")
  if(KF_LICENSE STREQUAL "all-rights-reserved")
    set(KF_LICENSE LicenseRef-proprietary)
  endif()
  set(KF_LICENSE_ELEMENT "\n  <project_license>${KF_LICENSE}</project_license>")
else()
  message(STATUS "No debian/copyright: the AppStream data names no licence")
endif()

# Debian's games lie in /usr/games, which a desktop session's search path
# may lack: the entry names the program in full there.
if(KF_DEBIAN_LAYOUT)
  set(KF_EXEC ${CMAKE_INSTALL_PREFIX}/${KF_BIN_DIR}/kingfisher)
else()
  set(KF_EXEC kingfisher)
endif()
set(KF_DESKTOP ${CMAKE_CURRENT_BINARY_DIR}/${KF_APP_ID}.desktop)
configure_file(doc/kingfisher.desktop.in ${KF_DESKTOP} @ONLY)

set(KF_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${KF_APP_ID}.metainfo.xml)
configure_file(doc/kingfisher.metainfo.xml.in ${KF_METAINFO} @ONLY)
install(FILES ${KF_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KF_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES doc/icons/kingfisher.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KF_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
  install(FILES doc/icons/kingfisher-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KF_APP_ID}.png)
endforeach()
