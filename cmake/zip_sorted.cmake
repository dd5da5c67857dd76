# Run by CPack once it has packed the Windows zip: packs the same files
# again, sorted by name, so that the zip is the same file from any checkout
# (CPack takes them in the order the file system lists them). The entries'
# times are SOURCE_DATE_EPOCH's, as in CPack's own packing.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
get_filename_component(kf_parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
file(GLOB_RECURSE kf_entries RELATIVE "${kf_parent}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT kf_entries)
list(JOIN kf_entries "\n" kf_listing)
file(WRITE "${kf_parent}/zip-entries.txt" "${kf_listing}\n")
foreach(kf_package ${CPACK_PACKAGE_FILES})
  file(REMOVE "${kf_package}")
  execute_process(COMMAND "${CPACK_KF_CMAKE_COMMAND}" -E tar cf "${kf_package}" --format=zip
                          --files-from=zip-entries.txt
                  WORKING_DIRECTORY "${kf_parent}" RESULT_VARIABLE kf_failed)
  if(kf_failed)
    message(FATAL_ERROR "the zip cannot be packed in sorted order: ${kf_package}")
  endif()
endforeach()
