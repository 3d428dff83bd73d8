# core.js: the module, compressed (gzip, which the browser undoes with its
# own DecompressionStream) and in base64, in a script that wasi.js starts:
# a browser fetches no .wasm from a file:// page.
#     cmake -DWASM=core.wasm -DOUT=core.js -P embed.cmake
execute_process(COMMAND gzip -9 -n -c ${WASM} COMMAND base64 -w 0
                OUTPUT_VARIABLE text RESULTS_VARIABLE status)
if(NOT status STREQUAL "0;0")
  message(FATAL_ERROR "gzip or base64 failed on ${WASM}: ${status}")
endif()
file(WRITE ${OUT} "// the page's core: WebAssembly built from src/roots and src/trace, gzip, base64\nvar core = \"${text}\";\n")
