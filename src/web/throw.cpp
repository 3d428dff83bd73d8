// WebAssembly here has no exceptions (Debian's wasm32 libc++abi is built
// without them), and the program catches none: what the library's headers
// would throw (a string too long for memory, say) stops the module, as an
// uncaught exception ends roots-trace.

#include <cstddef>
#include <cstdlib>

extern "C" {

void* __cxa_allocate_exception(std::size_t)
{
    std::abort();
}

void __cxa_throw(void*, void*, void (*)(void*))
{
    std::abort();
}

} // extern "C"
