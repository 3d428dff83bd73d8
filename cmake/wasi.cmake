# The page's core: WebAssembly for WASI, with Debian's clang and its
# wasm32 libraries (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32). The environment's flags are the host's: none
# of them reaches this compiler.
foreach(flags IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  unset(ENV{${flags}})
endforeach()
# WASI is no system CMake knows: a bare one, told apart by its processor
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# LLVM's archiver, which indexes wasm objects as GNU ar does not (over
# a GNU ar that a build without it found before)
set(CMAKE_AR /usr/bin/llvm-ar-14 CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-14 CACHE FILEPATH "" FORCE)
set(CMAKE_SYSROOT /usr)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
