# Run by cpack after it has made the ZIP: cpack adds the files in the
# order the file system lists them, which differs from one file system to
# another, so the ZIP is made again from the same files in sorted order.
# The entries' dates are SOURCE_DATE_EPOCH's, as cpack gives them.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  if(NOT zip MATCHES "\\.zip$")
    continue()
  endif()
  get_filename_component(top "${zip}" NAME_WLE)
  get_filename_component(staged "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/${top}/*")
  list(SORT files)
  file(REMOVE "${zip}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${files}
                  WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
