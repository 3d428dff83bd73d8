# Debian s390x: IBM Z, big-endian.
set(triplet s390x-linux-gnu)
set(multiarch s390x-linux-gnu)
set(processor s390x)
set(qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
