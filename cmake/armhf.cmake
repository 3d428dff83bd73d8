# Debian armhf: ARMv7 with hardware floating point, where long double is double.
set(triplet arm-linux-gnueabihf)
set(multiarch arm-linux-gnueabihf)
set(processor armv7l)
set(qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
