// Preloaded into the program to play a system that has no character set
// converters at all.

#include <cerrno>
#include <iconv.h>

extern "C" iconv_t iconv_open(const char*, const char*) noexcept
{
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}
