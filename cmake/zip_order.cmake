# Run by cpack after it has made the ZIP, which then still depends on the
# builder: cpack adds the files in the order the file system lists them,
# dates each entry in the builder's time zone and writes the builder's
# uid and gid beside it. So the ZIP is made again from the same files, in
# sorted order, with zip -X (no owner ids or other extra fields), each
# file dated SOURCE_DATE_EPOCH (the changelog's date) as UTC.
find_program(ZIP zip)
if(NOT ZIP)
  message(FATAL_ERROR "no zip here (the zip package; bash .ci/setup --zip installs it)")
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  if(NOT zip MATCHES "\\.zip$")
    continue()
  endif()
  get_filename_component(top "${zip}" NAME_WLE)
  get_filename_component(staged "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/${top}/*")
  list(SORT files)
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} -- ${files}
                  WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${zip}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 "${ZIP}" -q -X -D -9 "${zip}" ${files}
                  WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
