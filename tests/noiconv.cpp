// Preloaded into the program to play a system that has no character set
// converters at all: every iconv_open fails. (iconv.h is left out on
// purpose: this stands in for its iconv_open.)

#include <cerrno>

extern "C" void* iconv_open(const char*, const char*)
{
    errno = EINVAL;
    return reinterpret_cast<void*>(-1);
}
