# The browser build (emscripten): the program, the page around it, the
# terminal widget, the page's own announcement files and a font cut down to
# the game's glyphs, laid out in KF_WEB_SITE_DIR for static hosting (hashed
# names, precompressed copies, a service worker and a manifest), ready to be
# served as they are or opened from a file.
set(KF_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the web build lays the page out in")
set(KF_WEB_FONT "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" CACHE FILEPATH
  "Font (or collection) the page's font is cut from")
set(KF_WEB_FONT_FAMILY "Noto Sans Mono CJK SC" CACHE STRING "The face of KF_WEB_FONT to take")
set(KF_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/web/page")
set(KF_WEB_STRINGS_DIR "${CMAKE_SOURCE_DIR}/web/strings")
set(KF_XTERM_DIR "${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm")
set(KF_WEB_STAGE "${CMAKE_BINARY_DIR}/stage")
if(NOT EXISTS "${KF_XTERM_DIR}/lib/xterm.js")
  message(FATAL_ERROR "The terminal widget is missing: run `npm ci` in web/ (or `make web`).")
endif()
if(NOT EXISTS "${KF_WEB_FONT}")
  message(FATAL_ERROR "The page's font is missing: ${KF_WEB_FONT} (apt-get install fonts-noto-cjk).")
endif()
find_program(KF_NODE node REQUIRED)
find_program(KF_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The game ends by an exception that `main` catches: emscripten catches
# exceptions only when asked to.
foreach(target kf_game kf_platform kingfisher)
  target_compile_options(${target} PRIVATE -fexceptions)
endforeach()
target_link_options(kingfisher PRIVATE -fexceptions)

set_target_properties(kingfisher PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KF_WEB_STAGE}" SUFFIX ".js")
# Asyncify lets the game block in its key waits and sleeps while the page
# runs on; its stack holds the frames of the deepest screen that waits. The
# announcement files are inside the module; the module is a file of its own
# (the browser compiles it while it arrives), and the site's layout adds a
# script that holds it for a page opened from a file, where the browser
# fetches nothing.
target_link_options(kingfisher PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/backends/web/file_system.pre.js"
  "SHELL:--embed-file ${KF_WEB_STRINGS_DIR}@/game/strings")
file(GLOB KF_WEB_STRINGS CONFIGURE_DEPENDS "${KF_WEB_STRINGS_DIR}/*")
set_property(TARGET kingfisher APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/backends/web/file_system.pre.js" ${KF_WEB_STRINGS})

# The font: every glyph of the game's texts, nothing more, in two parts: the
# first screen's glyphs (the title and the login) and the rest.
file(GLOB_RECURSE KF_WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
set(KF_WEB_GLYPHS "${CMAKE_BINARY_DIR}/game-glyphs.txt")
set(KF_WEB_FIRST_GLYPHS "${CMAKE_BINARY_DIR}/first-screen-glyphs.txt")
set(KF_WEB_FIRST_SOURCES "${CMAKE_SOURCE_DIR}/src/screens/login.cpp" "${CMAKE_SOURCE_DIR}/src/ui/ops.cpp")
add_custom_command(OUTPUT "${KF_WEB_GLYPHS}" "${KF_WEB_FIRST_GLYPHS}"
  COMMAND ${KF_NODE} "${CMAKE_SOURCE_DIR}/web/build/glyphs.mjs" "${KF_WEB_GLYPHS}"
    "${CMAKE_SOURCE_DIR}/src" "${KF_WEB_STRINGS_DIR}" "${KF_WEB_PAGE_DIR}/page.js"
  COMMAND ${KF_NODE} "${CMAKE_SOURCE_DIR}/web/build/glyphs.mjs" "${KF_WEB_FIRST_GLYPHS}" ${KF_WEB_FIRST_SOURCES}
  DEPENDS "${CMAKE_SOURCE_DIR}/web/build/glyphs.mjs" ${KF_WEB_TEXT_SOURCES} ${KF_WEB_STRINGS}
    "${KF_WEB_PAGE_DIR}/page.js"
  COMMENT "Listing the game's glyphs")
set(KF_WEB_FONT_FILES "${KF_WEB_STAGE}/game-font-first.woff2" "${KF_WEB_STAGE}/game-font.woff2"
  "${KF_WEB_STAGE}/game-font.css")
add_custom_command(OUTPUT ${KF_WEB_FONT_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KF_WEB_STAGE}"
  COMMAND ${KF_PYTHON} "${CMAKE_SOURCE_DIR}/web/build/subset_font.py" "${KF_WEB_FONT}"
    "${KF_WEB_FONT_FAMILY}" "${KF_WEB_GLYPHS}" "${KF_WEB_FIRST_GLYPHS}" "${KF_WEB_STAGE}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/build/subset_font.py" "${KF_WEB_GLYPHS}" "${KF_WEB_FIRST_GLYPHS}"
  COMMENT "Cutting ${KF_WEB_FONT_FAMILY} down to the game's glyphs")

set(KF_WEB_PAGE_FILES index.html page.js keys.js page.css sw.js manifest.webmanifest icon.svg icon-192.png
  icon-512.png)
list(TRANSFORM KF_WEB_PAGE_FILES PREPEND "${KF_WEB_PAGE_DIR}/")
set(KF_WEB_FILES ${KF_WEB_PAGE_FILES} "${KF_XTERM_DIR}/lib/xterm.js" "${KF_XTERM_DIR}/css/xterm.css")
# The page's script of languages, with the page's texts of every catalogue.
add_custom_command(OUTPUT "${KF_WEB_STAGE}/lang.js"
  COMMAND "${KF_CATALOGUE_PYTHON}" "${KF_CATALOGUE_SCRIPT}" page
    --template "${KF_WEB_PAGE_DIR}/lang.js" -o "${KF_WEB_STAGE}/lang.js" --po ${KF_CATALOGUES}
  DEPENDS "${KF_CATALOGUE_SCRIPT}" "${KF_WEB_PAGE_DIR}/lang.js" ${KF_CATALOGUES}
    "${KF_CATALOGUE_HEADER}"
  COMMENT "Writing the page's texts in every language")
add_custom_target(kf_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KF_WEB_FILES} "${KF_WEB_STAGE}"
  COMMAND ${KF_NODE} "${CMAKE_SOURCE_DIR}/web/build/site.mjs" "${KF_WEB_STAGE}" "${KF_WEB_SITE_DIR}"
    "${KF_SITE_BASE}"
  DEPENDS ${KF_WEB_FILES} ${KF_WEB_FONT_FILES} "${CMAKE_SOURCE_DIR}/web/build/site.mjs"
    "${KF_WEB_STAGE}/lang.js"
  COMMENT "Laying out the page in ${KF_WEB_SITE_DIR}")
add_dependencies(kf_web_page kingfisher)
