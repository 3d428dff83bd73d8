// The input on POSIX: the bytes of standard input, read into a buffer the
// console owns, so that the questions and the pause take from one stream.

#include "console/posix.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

// What has been read and not yet taken: bytes from..to of held_bytes. A
// terminal hands over a line per read; a pipe or a paste up to the room.
constexpr std::size_t room = 4096;
char held_bytes[room];
std::size_t from = 0;
std::size_t to = 0;

// Whether the input has ended. A terminal gives the end (Ctrl-D) once and
// then waits again, so the end is kept: one Ctrl-D is the end.
bool ended = false;

// Whether the last byte read left its line open: a terminal hands over a
// whole line per read, but a line typed ahead while the pause had line
// editing off comes as far as it had arrived, so its end is still to come.
bool open_line = false;

// What a terminal with bracketed paste on (left so by another program)
// puts around a paste; neither is typed by anybody, so both are dropped.
constexpr char paste_start[] = "\033[200~";
constexpr char paste_end[] = "\033[201~";
constexpr std::size_t marker_size = sizeof paste_start - 1;

// Moves what is held to the front, to make room behind it.
void compact()
{
    if (from > 0) {
        std::memmove(held_bytes, held_bytes + from, to - from);
        to -= from;
        from = 0;
    }
}

// Waits until standard input has something to read, or ms have passed.
bool ready(int ms)
{
    for (;;) {
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        int r = poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

// Reads up to n bytes behind what is held. A terminal left non-blocking by
// another program is waited on; a terminal that hung up (EIO), a closed
// input and every other error are the end of the input, as the end of a
// file is. Returns the count read, 0 at the end.
std::size_t fill(std::size_t n, int ms)
{
    compact();
    if (to + n > room)
        n = room - to;
    if (n == 0)
        return 0;
    for (;;) {
        if (ms >= 0 && !ready(ms))
            return 0;
        // read into a buffer of a size the compiler sees, so that the read
        // is checked against it (_FORTIFY_SOURCE), then kept behind the rest
        char chunk[room];
        ssize_t k = read(STDIN_FILENO, chunk, n);
        if (k > 0) {
            std::memcpy(held_bytes + to, chunk, static_cast<std::size_t>(k));
            to += static_cast<std::size_t>(k);
            open_line = chunk[k - 1] != '\n';
            return static_cast<std::size_t>(k);
        }
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (ms < 0)
                ready(-1);
            continue;
        }
        return 0;
    }
}

// How many of the n held bytes at p begin a paste marker: all of one, or
// the start of one cut short by the end of what is held.
std::size_t marker_part(const char* p, std::size_t n)
{
    std::size_t m = n < marker_size ? n : marker_size;
    for (const char* marker : {paste_start, paste_end})
        if (m > 0 && std::memcmp(p, marker, m) == 0)
            return m;
    return 0;
}

// Reads more behind what is held, waiting as long as it takes; false at
// the end of the input, which is then kept.
bool more()
{
    if (ended)
        return false;
    // the prompt is on the screen before the program waits
    std::cout.flush();
    if (fill(room, -1) == 0)
        ended = true;
    return !ended;
}

} // namespace

int look()
{
    for (;;) {
        if (from == to && !more())
            return -1;
        std::size_t n = to - from;
        std::size_t k = marker_part(held_bytes + from, n);
        if (k == marker_size) {
            from += k;
            continue;
        }
        // a marker cut by the end of a read: the rest is on its way
        if (k > 0 && k == n && more())
            continue;
        return static_cast<unsigned char>(held_bytes[from]);
    }
}

int take()
{
    int c = look();
    if (c >= 0)
        ++from;
    return c;
}

std::size_t held()
{
    return to - from;
}

int held_at(std::size_t i)
{
    return static_cast<unsigned char>(held_bytes[from + i]);
}

void drop_held(std::size_t i, std::size_t n)
{
    char* at = held_bytes + from + i;
    std::memmove(at, at + n, to - from - i - n);
    to -= n;
}

void reopen_input()
{
    from = to = 0;
    ended = false;
    open_line = false;
}

int hold_one()
{
    compact();
    if (to == room)
        return 0;
    char c;
    ssize_t k = read(STDIN_FILENO, &c, 1);
    if (k == 1) {
        held_bytes[to++] = c;
        open_line = c != '\n';
        return 1;
    }
    if (k < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return -1;
}

bool hold_line()
{
    return more();
}

bool line_open()
{
    return open_line;
}

bool input_ended()
{
    return ended;
}

void end_input()
{
    ended = true;
}

bool paste_marker(std::size_t i, std::size_t n)
{
    return n == marker_size && marker_part(held_bytes + from + i, n) == n;
}
