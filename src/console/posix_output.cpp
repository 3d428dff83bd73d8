// Standard output on POSIX: cout writes straight to it through a buffer of
// the console's, which checks every write. An output that is gone (a full
// disk, a closed descriptor, a pipe that nobody reads any more) ends the
// program at once: it could never show anything again, and a session
// nobody sees must not be reported as done.

#include "console/outbuf.h"
#include "console/output.h"
#include "console/posix.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

inline constexpr auto write_failed = cp1251(u8": ошибка записи: ");

// Who the failure line names, and whether the dialogue runs (and so
// holds the terminal's typed-ahead input): set once, before any write,
// and read by fail(), which a write anywhere may call.
const char* speaker = "roots";
bool dialogue = false;

// Says why in one line on standard error and ends with status 1.
[[noreturn]] void fail(int err)
{
    show_error(speaker);
    show_error(write_failed.data());
    // the system's words, in the language and the character set of the
    // locale as they come, not converted as the program's own texts are
    // (a locale that cannot be set leaves them in English)
    std::setlocale(LC_MESSAGES, "");
    const char* why = std::strerror(err);
    // standard error failing too: nowhere left to say so
    write_all(STDERR_FILENO, why, std::strlen(why));
    show_error("\n");
    if (dialogue)
        drop_typed_ahead();
    _exit(1);
}

// cout's output, every write checked.
void send_out(const char* s, std::size_t n)
{
    int err = write_all(STDOUT_FILENO, s, n);
    if (err != 0)
        fail(err);
}

} // namespace

int write_all(int fd, const char* s, std::size_t n)
{
    while (n > 0) {
        ssize_t k = write(fd, s, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p = {fd, POLLOUT, 0};
            int r;
            while ((r = poll(&p, 1, -1)) < 0 && errno == EINTR) {
            }
            // a wait that fails (no memory) is the write's failure
            if (r < 0)
                return errno;
            continue;
        }
        if (k < 0)
            return errno;
        if (k == 0)
            return ENOSPC;
        s += k;
        n -= static_cast<std::size_t>(k);
    }
    return 0;
}

void write_error(const char* s, std::size_t n)
{
    write_all(STDERR_FILENO, s, n); // nowhere left to say that it failed
}

void open_output(const char* who)
{
    speaker = who;
    // closed before the program started: nothing can ever be shown
    if (fcntl(STDOUT_FILENO, F_GETFL) < 0)
        fail(errno);
    send_cout_to<send_out>();
}

void open_console()
{
    dialogue = true;
    open_output("roots");
    // refused only when memory is out: what was typed ahead then stays
    // for the shell, as after any other program
    std::atexit(drop_typed_ahead);
}
