// Fuzzes the whole dialogue: the fuzz input is what the user types. Every
// input must end the program with status 0, and the program may not write
// more than a bounded amount for each byte typed.

#include "console/posix.h"
#include "dialogue/dialogue.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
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

// What is typed arrives on standard input through a pipe, as from a
// script: nobody is there to press a key, so the pause does not wait.
bool type_in(const std::uint8_t* data, std::size_t size)
{
    int p[2];
    if (pipe(p))
        return false;
    // a pipe holds 64 KiB, far more than the fuzzer's inputs
    fcntl(p[1], F_SETFL, O_NONBLOCK);
    bool all = write(p[1], data, size) == static_cast<ssize_t>(size);
    close(p[1]);
    dup2(p[0], STDIN_FILENO);
    close(p[0]);
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && !type_in(data, size))
        return 0;
    if (size == 0) {
        int fd = open("/dev/null", O_RDONLY);
        dup2(fd, STDIN_FILENO);
        close(fd);
    }
    reopen_input();
    counter shown;
    auto* out = std::cout.rdbuf(&shown);
    std::cout.clear();
    int status = dialogue();
    std::cout.rdbuf(out);
    if (status != 0)
        std::abort();
    if (shown.n > per_byte * (size + 1))
        std::abort();
    return 0;
}
