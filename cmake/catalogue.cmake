# The translation catalogues: po/catalogue.py checks that po/kingfisher.pot
# holds every text of the code and of the web page and that each
# po/<language>.po translates every entry of it (none missing, none fuzzy),
# then writes them as one C++ table that every build links in (no run-time
# library needed); the web build writes the page's entries into its lang.js. `cmake --build .
# --target kf_pot` makes the template again from the code.
find_program(KF_CATALOGUE_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(KF_CATALOGUE_SCRIPT "${CMAKE_CURRENT_SOURCE_DIR}/po/catalogue.py")
set(KF_CATALOGUE_TEMPLATE "${CMAKE_CURRENT_SOURCE_DIR}/po/kingfisher.pot")
set(KF_CATALOGUE_HEADER "${CMAKE_CURRENT_BINARY_DIR}/generated/kf_catalogues.h")
set(KF_CATALOGUE_PAGES "${CMAKE_CURRENT_SOURCE_DIR}/strings" "${CMAKE_CURRENT_SOURCE_DIR}/web/strings")
set(KF_CATALOGUE_WEB "${CMAKE_CURRENT_SOURCE_DIR}/web/page")
file(GLOB KF_CATALOGUES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/po/*.po")
file(GLOB_RECURSE KF_CATALOGUE_SOURCES CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h"
     "${CMAKE_CURRENT_SOURCE_DIR}/strings/*.jvq" "${CMAKE_CURRENT_SOURCE_DIR}/web/strings/*.jvq"
     "${CMAKE_CURRENT_SOURCE_DIR}/web/page/*.html" "${CMAKE_CURRENT_SOURCE_DIR}/web/page/*.js")
add_custom_command(OUTPUT "${KF_CATALOGUE_HEADER}"
  COMMAND "${KF_CATALOGUE_PYTHON}" "${KF_CATALOGUE_SCRIPT}" build
    --src "${CMAKE_CURRENT_SOURCE_DIR}/src" --pages ${KF_CATALOGUE_PAGES} --web ${KF_CATALOGUE_WEB}
    --pot "${KF_CATALOGUE_TEMPLATE}" -o "${KF_CATALOGUE_HEADER}" --po ${KF_CATALOGUES}
  DEPENDS "${KF_CATALOGUE_SCRIPT}" "${KF_CATALOGUE_TEMPLATE}" ${KF_CATALOGUES}
    ${KF_CATALOGUE_SOURCES}
  COMMENT "Checking the translation catalogues and compiling them into the program"
  VERBATIM)
target_sources(kf_game PRIVATE "${KF_CATALOGUE_HEADER}")
add_custom_target(kf_pot
  COMMAND "${KF_CATALOGUE_PYTHON}" "${KF_CATALOGUE_SCRIPT}" pot
    --src "${CMAKE_CURRENT_SOURCE_DIR}/src" --pages ${KF_CATALOGUE_PAGES} --web ${KF_CATALOGUE_WEB}
    -o "${KF_CATALOGUE_TEMPLATE}"
  COMMENT "Making po/kingfisher.pot from the code"
  VERBATIM)
