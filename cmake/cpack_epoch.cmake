# Read by cpack before it packs: unless SOURCE_DATE_EPOCH is given, the
# date of the changelog's top entry becomes every timestamp in the
# package, as Debian's tools take it, so that a git checkout and the
# release tarball, built anywhere and at any time, give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  file(STRINGS "${CPACK_ROOTS_SOURCE_DIR}/packaging/changelog" signed
       REGEX "^ -- .*>  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" date "${signed}")
  execute_process(COMMAND date -u -d "${date}" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "packaging/changelog: no date in the top entry's sign-off: ${signed}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
