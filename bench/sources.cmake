# Writes OUT, a header with the SHA-256 of each file in TOP/src/roots/,
# one line each as sha256sum prints them, in byte order of the names.
file(GLOB files RELATIVE ${TOP} ${TOP}/src/roots/*)
list(SORT files)
set(text "")
foreach(f IN LISTS files)
  file(SHA256 ${TOP}/${f} h)
  string(APPEND text "${h}  ${f}\\n")
endforeach()
file(WRITE ${OUT}.new "// Made by bench/sources.cmake from src/roots/.\ninline constexpr const char* roots_sources = \"${text}\";\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
