# Builds the Windows zip with CPack and checks that it holds the program, the
# announcement files and the README side by side.
#   cmake -DCPACK=<cpack> -DBUILD=<build dir> -P check_zip.cmake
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
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} OUTPUT_VARIABLE listing
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the zip cannot be read")
endif()
foreach(path kingfisher.exe strings/notice1.jvq strings/notice2.jvq README.md)
  if(NOT listing MATCHES "kingfisher-[^/\n]*-windows/${path}\n")
    message(FATAL_ERROR "${path} is not in the zip:\n${listing}")
  endif()
endforeach()
message(STATUS "zip: ok\n${listing}")
