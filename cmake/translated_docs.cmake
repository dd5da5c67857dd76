# The documents of the game's other languages: the Chinese manual page
# beside the English one (share/man/zh_CN/man6/).
if(NOT WIN32)
  configure_file(doc/kingfisher.zh_CN.6.in ${CMAKE_CURRENT_BINARY_DIR}/zh_CN/kingfisher.6 @ONLY)
  kf_gzip(${CMAKE_CURRENT_BINARY_DIR}/zh_CN/kingfisher.6 ${CMAKE_CURRENT_BINARY_DIR}/zh_CN/kingfisher.6.gz)
  add_custom_target(kf_gzipped_translations ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zh_CN/kingfisher.6.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zh_CN/kingfisher.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man6)
endif()
