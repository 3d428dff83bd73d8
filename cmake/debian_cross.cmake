# Cross-building for another Debian architecture with Debian's GCC 12 cross
# compiler (g++-TRIPLET), the tests run under qemu-user-static. The file of
# each architecture (armhf.cmake, i386.cmake, s390x.cmake) sets triplet
# (the compiler's), multiarch (the libraries' folder: i386-linux-gnu for
# i686-linux-gnu), processor and qemu, then includes this one.
#
# What the build takes from that architecture, besides the cross
# compiler's own C and C++ libraries: GoogleTest (libgtest-dev:ARCH) and
# the terminfo library (libtinfo6:ARCH), with the headers the host's
# libncurses-dev ships for every architecture alike. `bash .ci/setup
# --tests` installs them.

# The environment's flags are the host's: none of them reaches the
# cross-compiler.
foreach(flags IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  unset(ENV{${flags}})
endforeach()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_CXX_COMPILER ${triplet}-g++-12)
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
# ctest, and GoogleTest's discovery of the tests, run every program of
# this build through the emulator; no binfmt registration is needed
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${qemu}-static)
# from the runtime package alone: libncurses-dev:ARCH would bring that
# architecture's whole libc6-dev, whose dependencies must be at the host's
# versions, which an architecture's archive may not have
set(TINFO_LIBRARY /lib/${multiarch}/libtinfo.so.6 CACHE FILEPATH "the terminfo library")
