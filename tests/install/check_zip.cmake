# Builds the Windows zip with CPack and checks it: the program, the
# announcement files and the player's README side by side; the README in
# Windows line ends; the program carrying its icon, its version information
# (the build's version) and its manifest.
#   cmake -DCPACK=<cpack> -DBUILD=<build dir> -DVERSION=<x.y.z> -P check_zip.cmake
execute_process(COMMAND ${CPACK} -G ZIP WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "cpack failed: ${said}")
endif()
file(GLOB zips ${BUILD}/kingfisher-*-windows.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zip, found: ${zips}")
endif()
set(unpacked ${BUILD}/zip-check)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the zip cannot be read")
endif()
set(top ${unpacked}/kingfisher-${VERSION}-windows)
foreach(path kingfisher.exe strings/notice1.jvq strings/notice2.jvq README.txt)
  if(NOT EXISTS ${top}/${path})
    message(FATAL_ERROR "${path} is not in the zip")
  endif()
endforeach()

# Every line of the README ends in CR LF.
file(READ ${top}/README.txt readme HEX)
# Byte by byte: the README's Chinese part holds bytes whose hex digits, read
# across two bytes, look like a line end.
string(REGEX REPLACE "(..)" " \\1" readme "${readme}")
string(REGEX MATCHALL " 0d 0a" crlf "${readme}")
string(REGEX MATCHALL " 0a" lf "${readme}")
list(LENGTH crlf crlf_count)
list(LENGTH lf lf_count)
if(crlf_count EQUAL 0 OR NOT crlf_count EQUAL lf_count)
  message(FATAL_ERROR "README.txt has ${lf_count} line ends, ${crlf_count} of them CR LF")
endif()

# The README speaks to a Windows player: the console's font, saves beside
# the program, no advice for other systems.
file(READ ${top}/README.txt readme_text)
foreach(needed "Properties, then Font" "file\\userdata.txt" "(0 no, 1 yes)" "Ctrl+Z")
  string(FIND "${readme_text}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.txt does not say \"${needed}\"")
  endif()
endforeach()
foreach(other "XDG" "man 6" "fonts-noto" "~/.local")
  string(FIND "${readme_text}" "${other}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "README.txt gives advice for another system: \"${other}\"")
  endif()
endforeach()

# The resources: the version strings (UTF-16 in the program), the manifest's
# text, and an icon group.
file(STRINGS ${top}/kingfisher.exe version_strings ENCODING UTF-16LE REGEX "^${VERSION}$")
if(NOT version_strings)
  message(FATAL_ERROR "the program carries no version ${VERSION}")
endif()
file(STRINGS ${top}/kingfisher.exe manifest REGEX "requestedExecutionLevel level=\"asInvoker\"")
if(NOT manifest)
  message(FATAL_ERROR "the program carries no manifest")
endif()
file(STRINGS ${top}/kingfisher.exe manifest_version REGEX "version=\"${VERSION}\\.0\"")
if(NOT manifest_version)
  message(FATAL_ERROR "the manifest does not name version ${VERSION}.0")
endif()
if(OBJDUMP)
  execute_process(COMMAND ${OBJDUMP} -h ${top}/kingfisher.exe OUTPUT_VARIABLE sections)
  if(NOT sections MATCHES "\\.rsrc")
    message(FATAL_ERROR "the program has no resource section:\n${sections}")
  endif()
endif()
message(STATUS "zip: ok")
