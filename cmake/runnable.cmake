# runnable(VAR TARGET) sets VAR to a path that a host process can start
# TARGET by: the program itself, or, when it is cross-compiled, a launcher
# beside the build that runs it through CMAKE_CROSSCOMPILING_EMULATOR.
# ctest puts the emulator before a test's own program, but a test that
# starts a program in turn (a script, a shell, a fork and exec) cannot
# start a foreign one without binfmt, which is not assumed; it is given
# the launcher instead.
function(runnable var target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set(launcher ${CMAKE_BINARY_DIR}/emulated/${target})
    file(GENERATE OUTPUT ${launcher}
         CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    set(${var} ${launcher} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()
