# Run by cpack after it has made the Debian package, which then still
# depends on where it was made:
# - Installed-Size is the sum of the sizes of the staged files and
#   folders, and a folder's size is the file system's (4096 on ext4, less
#   on a tmpfs);
# - the ar members' modes are those of the files cpack wrote, which follow
#   the umask (0664 under umask 0002).
# So the control file gets the size dpkg-gencontrol would give (each file
# in whole KiB, each folder 1), control.tar.gz is packed again with its
# order, owners and dates fixed, and the package is put together again
# with its members' modes 0644, their dates SOURCE_DATE_EPOCH's.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(parts "${CPACK_TEMPORARY_DIRECTORY}")
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${parts}/usr/*")
  set(kib 0)
  foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" OR IS_SYMLINK "${path}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${path}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ "${parts}/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE "${parts}/control" "${control}")
  execute_process(COMMAND tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner
                              --mode=go-w --mtime=@$ENV{SOURCE_DATE_EPOCH} -cf control.tar ./control ./md5sums
                  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY "${parts}")
  file(REMOVE "${parts}/control.tar.gz")
  execute_process(COMMAND gzip -9n control.tar COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY "${parts}")

  # "!<arch>\n", then for each member a 60-byte header (name/ padded to
  # 16, date 12, owner 6, group 6, mode 8, size 10, "`\n"), its bytes,
  # and a "\n" after an odd size
  file(WRITE "${parts}/ar.0" "!<arch>\n")
  set(pieces "${parts}/ar.0")
  foreach(member IN ITEMS debian-binary control.tar.gz data.tar.gz)
    file(SIZE "${parts}/${member}" bytes)
    set(header)
    set(fields "${member}/" $ENV{SOURCE_DATE_EPOCH} 0 0 100644 ${bytes})
    set(widths 16 12 6 6 8 10)
    foreach(field width IN ZIP_LISTS fields widths)
      string(LENGTH "${field}" length)
      math(EXPR pad "${width} - ${length}")
      string(REPEAT " " ${pad} spaces)
      string(APPEND header "${field}${spaces}")
    endforeach()
    file(WRITE "${parts}/ar.${member}" "${header}`\n")
    list(APPEND pieces "${parts}/ar.${member}" "${parts}/${member}")
    math(EXPR odd "${bytes} % 2")
    if(odd)
      file(WRITE "${parts}/ar.${member}.pad" "\n")
      list(APPEND pieces "${parts}/ar.${member}.pad")
    endif()
  endforeach()
  execute_process(COMMAND cat ${pieces} OUTPUT_FILE "${deb}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB scraps "${parts}/ar.*")
  file(REMOVE ${scraps})
endforeach()
