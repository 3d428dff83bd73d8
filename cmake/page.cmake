# The page (src/web/), built beside the programs as the web preset builds
# it, with clang for WebAssembly and Debian's wasm32 libraries, when they
# are installed: installed under share/roots/ (index.html opens it), in
# the Windows ZIP in page/ beside the programs, and tested where the tests
# are built (tests/CMakeLists.txt).
option(ROOTS_PAGE "Build the web page beside the programs, when clang's WebAssembly libraries are installed" ON)
if(NOT ROOTS_PAGE)
  return()
endif()
find_program(WASM_CLANG clang++-14)
find_program(WASM_LD wasm-ld-14)
find_program(WASM_AR llvm-ar-14)
if(NOT (WASM_CLANG AND WASM_LD AND WASM_AR AND EXISTS /usr/lib/wasm32-wasi/libc.a
        AND EXISTS /usr/lib/llvm-14/lib/wasm32-wasi/libc++.a AND EXISTS /usr/lib/llvm-14/lib/wasm32-wasi/libc++abi.a
        AND EXISTS /usr/lib/llvm-14/lib/clang/14.0.6/lib/wasi/libclang_rt.builtins-wasm32.a))
  message(STATUS "No clang for wasm32-wasi here (clang-14, lld-14, llvm-14, wasi-libc, libc++-14-dev-wasm32, "
                 "libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32): the page is not built")
  return()
endif()
include(ExternalProject)
set(ROOTS_PAGE_DIR ${CMAKE_BINARY_DIR}/web/page)
set(page_files index.html page.css page.js wasi.js core.js)
list(TRANSFORM page_files PREPEND ${ROOTS_PAGE_DIR}/ OUTPUT_VARIABLE page_paths)
ExternalProject_Add(page
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web
  CMAKE_ARGS --toolchain ${PROJECT_SOURCE_DIR}/cmake/wasi.cmake
             -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF
             -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${page_paths})
if(WIN32)
  install(FILES ${page_paths} DESTINATION page)
else()
  install(FILES ${page_paths} DESTINATION ${CMAKE_INSTALL_DATADIR}/roots)
endif()
