# Debian i386: x86 in 32 bits, its floating point on the x87 (Debian's baseline).
set(triplet i686-linux-gnu)
set(multiarch i386-linux-gnu)
set(processor i686)
set(qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
