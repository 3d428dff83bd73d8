# Run by cpack after it has made the Debian package: the modes in the
# headers of its ar members (debian-binary, control.tar.gz, data.tar.gz)
# are those of the files cpack wrote, which follow the umask (0664 under
# umask 0002). They are set to 0644 here, in place, as dpkg-deb writes
# them. An ar member's header is 60 bytes; its mode is the 8 bytes at 40,
# its size the 10 at 48; the members start at 8 and at even offsets.
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/ar-mode" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" total)
  set(at 8)
  while(at LESS total)
    file(READ "${deb}" size OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${size}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member at ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/ar-mode" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
file(REMOVE "${CPACK_TOPLEVEL_DIRECTORY}/ar-mode")
