# The browser build (emscripten): the program, the page around it, the
# terminal widget and the packed announcement files, laid out in
# KF_WEB_SITE_DIR, ready to be served as they are.
set(KF_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the web build lays the page out in")
set(KF_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/web/page")
set(KF_XTERM_DIR "${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm")
if(NOT EXISTS "${KF_XTERM_DIR}/lib/xterm.js")
  message(FATAL_ERROR "The terminal widget is missing: run `npm ci` in web/ (or `make web`).")
endif()

# The game ends by an exception that `main` catches: emscripten catches
# exceptions only when asked to.
foreach(target kf_game kf_platform kingfisher)
  target_compile_options(${target} PRIVATE -fexceptions)
endforeach()
target_link_options(kingfisher PRIVATE -fexceptions)

set_target_properties(kingfisher PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KF_WEB_SITE_DIR}" SUFFIX ".js")
# Asyncify lets the game block in its key waits and sleeps while the page
# runs on; its stack holds the frames of the deepest screen that waits.
target_link_options(kingfisher PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/console/web/file_system.pre.js")
set_property(TARGET kingfisher APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/console/web/file_system.pre.js")
# The announcement files lie beside the game, in its working folder.
if(EXISTS "${CMAKE_SOURCE_DIR}/strings")
  target_link_options(kingfisher PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/strings@/game/strings")
  file(GLOB KF_WEB_STRINGS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/strings/*")
  set_property(TARGET kingfisher APPEND PROPERTY LINK_DEPENDS ${KF_WEB_STRINGS})
endif()

set(KF_WEB_FILES
  "${KF_WEB_PAGE_DIR}/index.html" "${KF_WEB_PAGE_DIR}/page.js" "${KF_WEB_PAGE_DIR}/keys.js"
  "${KF_WEB_PAGE_DIR}/page.css" "${KF_XTERM_DIR}/lib/xterm.js" "${KF_XTERM_DIR}/css/xterm.css")
add_custom_target(kf_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KF_WEB_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KF_WEB_FILES} "${KF_WEB_SITE_DIR}"
  DEPENDS ${KF_WEB_FILES}
  COMMENT "Laying out the page in ${KF_WEB_SITE_DIR}")
