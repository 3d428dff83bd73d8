// The input on POSIX: the bytes of standard input, read into a buffer the
// console owns, so that the questions and the pause take from one stream.

#include "console/posix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

// Reads up to n bytes (n at most 4096) of standard input, through fd,
// behind what is held; what read gives. Through a buffer of a size the compiler sees and,
// out of line, with a count it cannot bound, so that the C library checks
// the count against the buffer (_FORTIFY_SOURCE).
[[gnu::noinline]] ssize_t read_behind(int fd, std::size_t n);

namespace {

// What has been read and not yet taken: bytes from `from` on. A terminal
// hands over a line per read, a pipe or a paste up to `room` bytes. The
// questions take the bytes as they come, so that little is held; only the
// pause holds more, the rest of a line typed ahead of it, which may be
// long (a paste with thousands of blanks after an answer): up to
// `most_held` bytes.
constexpr std::size_t room = 4096;
constexpr std::size_t most_held = std::size_t{1} << 20;
std::string held_bytes;
std::size_t from = 0;

// Whether the input has ended. A terminal gives the end (Ctrl-D) once and
// then waits again, so the end is kept: one Ctrl-D is the end.
bool ended = false;

// Whether the first bytes of the input have been looked at for a
// byte-order mark.
bool started = false;

// Whether the last byte read left its line open: a terminal hands over a
// whole line per read, but a line typed ahead while the pause had line
// editing off comes as far as it had arrived, so its end is still to come.
bool open_line = false;

// What a terminal with bracketed paste on (left so by another program)
// puts around a paste; neither is typed by anybody, so both are dropped.
constexpr std::string_view paste_start = "\033[200~";
constexpr std::string_view paste_end = "\033[201~";

// The longest key release taken as one (see release_part).
constexpr std::size_t longest_release = 64;

// Moves what is held to the front, to make room behind it.
void compact()
{
    held_bytes.erase(0, from);
    from = 0;
}

// Waits until standard input has something to read, or its end, or an
// error that the read after it will meet.
void wait_input()
{
    pollfd p = {STDIN_FILENO, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

// Whether a read that gave no bytes is no end of the input: on a terminal
// without line editing that another program left with VMIN 0 (stty -icanon
// min 0), a read gives nothing when nothing has been typed yet.
bool nothing_yet()
{
    termios t;
    return isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &t) == 0 && !(t.c_lflag & ICANON) && t.c_cc[VMIN] == 0;
}

// A terminal that another program left without line editing and with
// VMIN above 1 (stty -icanon min 3) hands a read nothing until that many
// bytes have come, and poll says nothing has come till then, though an
// answer and its line end may be fewer (4 and Enter). There what has come
// is read through a non-blocking descriptor of the same terminal, opened
// by its name (the one the program was given stays as the shell set it),
// looked at every as_it_comes_ms while nothing has. -1 where the terminal
// needs none, or none can be opened.
constexpr int as_it_comes_ms = 20;

int terminal_as_it_comes()
{
    termios t;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &t) != 0 || (t.c_lflag & ICANON) || t.c_cc[VMIN] <= 1)
        return -1;
    static int fd = -2; // opened at the first need, then kept
    if (fd == -2) {
        const char* name = ttyname(STDIN_FILENO);
        fd = name ? open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    }
    return fd;
}

// Reads up to `room` bytes behind what is held, waiting as long as it
// takes. A terminal left non-blocking by another program is waited on, and
// so is one left with VMIN 0 (stty -icanon min 0), where a read gives
// nothing while nothing has been typed; a terminal that hung up (EIO), a
// closed input and every other error are the end of the input, as the end
// of a file is. Returns the count read, 0 at the end.
std::size_t fill()
{
    compact();
    std::size_t n = std::min(room, most_held - held_bytes.size());
    bool waited = false;  // for a terminal left with VMIN 0
    int fd = terminal_as_it_comes();
    bool as_it_comes = fd >= 0;
    if (!as_it_comes)
        fd = STDIN_FILENO;
    for (;;) {
        ssize_t k = read_behind(fd, n);
        if (k > 0) {
            open_line = held_bytes.back() != '\n';
            return static_cast<std::size_t>(k);
        }
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (as_it_comes) {
                pollfd p = {STDIN_FILENO, POLLIN, 0};
                poll(&p, 1, as_it_comes_ms);
            } else {
                wait_input();
            }
            continue;
        }
        // nothing again once the terminal said there was: it hung up (on
        // Linux tcgetattr fails on such a terminal already, so that the
        // second read is there for other systems)
        if (k == 0 && !waited && nothing_yet()) {
            wait_input();
            waited = true;
            continue;
        }
        return 0;
    }
}

// How many of the held bytes begin `marker`: all of it, or the start of
// it cut short by the end of what is held; 0 when they differ.
std::size_t marker_part(std::string_view held, std::string_view marker)
{
    std::size_t m = std::min(held.size(), marker.size());
    return m > 0 && held.substr(0, m) == marker.substr(0, m) ? m : 0;
}

// How many of the held bytes are the release of a key, which is no key
// either: the kitty keyboard protocol, asked to report events, sends a
// key's release as Esc [ key ; modifiers:3 and a final byte (its press
// without the :3). Its length, or 0; cut is set when the held bytes end
// inside an escape sequence, which may still become one.
std::size_t release_part(std::string_view held, bool& cut)
{
    cut = false;
    if (held.size() < 2) {
        cut = marker_part(held, "\033[") > 0;
        return 0;
    }
    if (held[0] != '\033' || held[1] != '[')
        return 0;
    int field = 0;           // the parameter, counted by semicolons
    int part = 0;            // its part, counted by colons
    std::string_view event;  // the second parameter's second part
    std::size_t i = 2;
    for (; i < held.size() && i < longest_release; ++i) {
        char c = held[i];
        if (c >= 0x40 && c <= 0x7E)
            return event == "3" ? i + 1 : 0;
        if (c < 0x30 || c > 0x3F)
            return 0;
        if (c == ';') {
            ++field;
            part = 0;
        } else if (c == ':') {
            ++part;
        } else if (field == 1 && part == 1) {
            event = held.substr(i - event.size(), event.size() + 1);
        }
    }
    cut = i < longest_release;
    return 0;
}

} // namespace

// What the held bytes from position i on begin with: 1 when a bracketed
// paste's marker or a key's release stands there whole (its length in
// whole), -1 when they end inside the start of one, 0 when neither.
int no_key(std::size_t i, std::size_t& whole)
{
    std::string_view held(held_bytes);
    held.remove_prefix(from + i);
    bool cut = false;
    whole = release_part(held, cut);
    for (std::string_view marker : {paste_start, paste_end}) {
        std::size_t k = marker_part(held, marker);
        if (k == marker.size())
            whole = k;
    }
    return whole > 0 ? 1 : cut ? -1 : 0;
}

// Reads more behind what is held (in a terminal's lines, the rest of the
// line), waiting as long as it takes; false at the end of the input, which
// is then kept, and when no more can be held.
bool hold_line()
{
    if (ended || held() == most_held)
        return false;
    // the prompt is on the screen before the program waits
    std::cout.flush();
    if (fill() == 0)
        ended = true;
    return !ended;
}

namespace {

// Looks at the start of the input for a byte-order mark: UTF-8's is
// dropped; UTF-16's is said on standard error and ends the input. A
// terminal sends no UTF-16: there FF FE are two letters (я and ю in
// CP1251), typed as the first answer.
void start()
{
    for (;;) {
        auto p = reinterpret_cast<const unsigned char*>(held_bytes.data() + from);
        mark m = start_mark(p, held_bytes.size() - from);
        if (m == mark::cut && hold_line())
            continue;
        started = true;
        if (m == mark::utf8)
            from += 3;
        if (m == mark::utf16 && !isatty(STDIN_FILENO)) {
            show_error(utf16_input.data());
            from = held_bytes.size();
            ended = true;
        }
        return;
    }
}

} // namespace

ssize_t read_behind(int fd, std::size_t n)
{
    char chunk[room];
    ssize_t k = read(fd, chunk, n);
    if (k > 0)
        held_bytes.append(chunk, static_cast<std::size_t>(k));
    return k;
}

int look()
{
    if (!started)
        start();
    for (;;) {
        if (from == held_bytes.size() && !hold_line())
            return -1;
        std::size_t whole = 0;
        int u = no_key(0, whole);
        if (u > 0) {
            from += whole;
            continue;
        }
        // one cut by the end of a read: the rest is on its way
        if (u < 0 && hold_line())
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
    return held_bytes.size() - from;
}

int held_at(std::size_t i)
{
    return static_cast<unsigned char>(held_bytes[from + i]);
}

void drop_held(std::size_t i, std::size_t n)
{
    held_bytes.erase(from + i, n);
}

void reopen_input()
{
    held_bytes.clear();
    from = 0;
    ended = false;
    started = false;
    open_line = false;
}

int hold_one()
{
    compact();
    // no room is no byte: the key ends there
    if (held_bytes.size() == most_held)
        return -1;
    char c;
    ssize_t k = read(STDIN_FILENO, &c, 1);
    if (k == 1) {
        held_bytes += c;
        open_line = c != '\n';
        return 1;
    }
    if (k < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return -1;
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
