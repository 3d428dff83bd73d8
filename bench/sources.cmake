# The files that hold the arithmetic of the methods: the equation, the
# methods as data and their passes. The verification record is made from
# them, so a change to any of them needs a new full run; the result line
# and its texts are not among them.
#   cmake -DTOP=<source folder> [-DOUT=<header>] -P bench/sources.cmake
# writes OUT, a header with the SHA-256 of each, or without OUT prints
# them, one line each as sha256sum prints them.
set(arithmetic src/roots/equation.cpp src/roots/passes.h)
set(text "")
foreach(f IN LISTS arithmetic)
  file(SHA256 ${TOP}/${f} h)
  string(APPEND text "${h}  ${f}\n")
endforeach()
if(NOT DEFINED OUT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${text}")
  return()
endif()
string(REPLACE "\n" "\\n" escaped "${text}")
file(WRITE ${OUT}.new "// Made by bench/sources.cmake from src/roots/.\ninline constexpr const char* roots_sources = \"${escaped}\";\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
