# The Windows program's resources: its icon, its version information and
# its manifest, compiled by the cross build's resource compiler (windres).
enable_language(RC)
set(KF_ICON_FILE ${CMAKE_CURRENT_SOURCE_DIR}/doc/icons/kingfisher.ico)
set(KF_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/kingfisher.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/kingfisher.manifest.in ${KF_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/kingfisher.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/kingfisher.rc @ONLY)
target_sources(kingfisher PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/kingfisher.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/generated/kingfisher.rc PROPERTIES
                            OBJECT_DEPENDS "${KF_ICON_FILE};${KF_MANIFEST_FILE}")
