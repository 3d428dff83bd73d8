// Fuzzes the whole dialogue: the fuzz input is what the user types. Every
// input must end the program with status 0, and the program may not write
// more than a bounded amount for each byte typed.

#include "dialogue/dialogue.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Counts what the dialogue writes and keeps none of it.
class counter : public std::streambuf {
public:
    std::size_t n = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++n;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize k) override
    {
        n += static_cast<std::size_t>(k);
        return k;
    }
};

// A full cycle of the dialogue ("1.1.1.1": method 1 on [.1, .1] to .1)
// takes seven bytes and writes well under a kilobyte.
constexpr std::size_t per_byte = 500;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Nobody is there to press a key: the pause must not wait on a terminal.
    int fd = open("/dev/null", O_RDONLY);
    if (fd >= 0)
        dup2(fd, STDIN_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream typed(std::string(reinterpret_cast<const char*>(data), size));
    counter shown;
    auto* in = std::cin.rdbuf(typed.rdbuf());
    auto* out = std::cout.rdbuf(&shown);
    std::cin.clear();
    std::cout.clear();
    int status = dialogue();
    std::cin.rdbuf(in);
    std::cout.rdbuf(out);
    if (status != 0)
        std::abort();
    if (shown.n > per_byte * (size + 1))
        std::abort();
    return 0;
}
