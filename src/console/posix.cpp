// The console on POSIX terminals: texts through iconv into the locale's
// character set, ANSI sequences for clearing, termios for the key.

#include "console/console.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <iconv.h>
#include <iostream>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

const iconv_t none = reinterpret_cast<iconv_t>(-1);

// The C and POSIX locales name plain ASCII, which has no Cyrillic at all;
// a terminal in such a locale is far more likely to show UTF-8 than to
// show nothing, so the texts go out in UTF-8 there.
bool ascii(std::string_view cs)
{
    return cs.empty() || cs == "ANSI_X3.4-1968" || cs == "ASCII" || cs == "US-ASCII";
}

iconv_t open_conv()
{
    // Only the character type is taken from the environment: numbers are
    // read and written the same way whatever the locale.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    iconv_t cd = none;
    if (cs && !ascii(cs))
        cd = iconv_open(cs, "CP1251");
    if (cd == none)
        cd = iconv_open("UTF-8", "CP1251");
    return cd;
}

// Opened once, on the first text; none when the system has no converter.
iconv_t conv()
{
    static const iconv_t cd = open_conv();
    return cd;
}

// Code page 1251 to UTF-8 without iconv, for the letters the texts use.
std::size_t utf8(unsigned char c, char* out)
{
    unsigned cp = c;
    if (c >= 0xC0)
        cp = c - 0xC0 + 0x410;
    else if (c == 0xA8)
        cp = 0x401;
    else if (c == 0xB8)
        cp = 0x451;
    else if (c >= 0x80)
        cp = '?';
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
}

void emit(const char* buf, std::size_t len)
{
    std::cout.write(buf, static_cast<std::streamsize>(len));
}

} // namespace

void show(const char* text, char (&buf)[bufsize])
{
    const std::size_t room = bufsize - 1;
    std::size_t left = std::strlen(text);
    char* in = const_cast<char*>(text);
    iconv_t cd = conv();
    while (left > 0) {
        char* out = buf;
        std::size_t space = room;
        if (cd == none) {
            while (left > 0 && space >= 2) {
                std::size_t k = utf8(static_cast<unsigned char>(*in), out);
                out += k;
                space -= k;
                ++in;
                --left;
            }
        } else if (iconv(cd, &in, &left, &out, &space) == static_cast<std::size_t>(-1)
                   && errno != E2BIG) {
            // A letter the terminal's set lacks: a question mark takes its
            // place and the rest of the text goes on.
            if (space == 0) {
                emit(buf, room);
                out = buf;
            }
            *out++ = '?';
            ++in;
            --left;
        }
        *out = '\0';
        emit(buf, static_cast<std::size_t>(out - buf));
    }
}

void cls()
{
    if (isatty(STDOUT_FILENO))
        std::cout << "\033[H\033[2J" << std::flush;
}

namespace {

// The terminal's settings as the pause found them, and the ones it uses
// while it waits. The signal handlers need them, so they cannot live on
// the stack of the pause.
termios saved;
termios waiting;

const int fatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction before[4];
struct sigaction before_stop;

// Sends sig again from inside its own handler, where it is blocked, so
// that its default action happens now.
void raise_unblocked(int sig)
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
}

// Ctrl-C, a kill or the terminal closing while the pause waits: the
// terminal gets its settings back, then the signal does what it would have.
void on_fatal(int sig)
{
    int e = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    signal(sig, SIG_DFL);
    raise_unblocked(sig);
    errno = e;
}

// Ctrl-Z while the pause waits: the shell gets the terminal as it was;
// after fg the pause takes it back and goes on waiting.
void on_stop(int)
{
    int e = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    struct sigaction ours;
    sigaction(SIGTSTP, &dfl, &ours);
    raise_unblocked(SIGTSTP);
    // here again after fg
    sigaction(SIGTSTP, &ours, nullptr);
    tcsetattr(STDIN_FILENO, TCSANOW, &waiting);
    errno = e;
}

void catch_signals()
{
    struct sigaction act = {};
    sigemptyset(&act.sa_mask);
    act.sa_handler = on_fatal;
    for (int i = 0; i < 4; ++i)
        sigaction(fatal[i], &act, &before[i]);
    act.sa_handler = on_stop;
    act.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &act, &before_stop);
}

void release_signals()
{
    for (int i = 0; i < 4; ++i)
        sigaction(fatal[i], &before[i], nullptr);
    sigaction(SIGTSTP, &before_stop, nullptr);
}

// One byte from the terminal; with a wait in milliseconds (-1: for ever).
// False when nothing came in that time, or the terminal is gone.
bool next(unsigned char& c, int ms)
{
    for (;;) {
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        int r = poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t k = read(STDIN_FILENO, &c, 1);
        if (k < 0 && errno == EINTR)
            continue;
        return k == 1;
    }
}

// The bytes of a key arrive together; a short wait tells a lone Esc from
// the start of a sequence.
constexpr int same_key_ms = 50;

// Reads one key press: a single byte, or all the bytes of an escape
// sequence (arrows, function keys, Alt with a key) or of one UTF-8
// character, and nothing after it.
void read_key()
{
    unsigned char c;
    if (!next(c, -1))
        return;
    if (c == 0x1B) {
        if (!next(c, same_key_ms))
            return;
        if (c == '[') {
            // CSI: parameters and intermediates up to a final byte @ to ~
            while (next(c, same_key_ms) && (c < 0x40 || c > 0x7E)) {
            }
        } else if (c == 'O') {
            next(c, same_key_ms);  // SS3: one more byte (F1-F4, keypad)
        }
        return;
    }
    if (c >= 0xC2 && c <= 0xF4 && std::string_view(nl_langinfo(CODESET)) == "UTF-8") {
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        while (more-- > 0 && next(c, same_key_ms)) {
        }
    }
}

} // namespace

void wait_key()
{
    char buf[bufsize];
    show(press_key.data(), buf);
    // Without a terminal to read from there is nobody to press a key; and
    // the pause never reads what was typed for the questions through cin.
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::cout << std::flush;
        waiting = saved;
        // no line editing and no echo, but Ctrl-C and Ctrl-Z still work
        waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        waiting.c_cc[VMIN] = 1;
        waiting.c_cc[VTIME] = 0;
        catch_signals();
        // TCSANOW, not TCSAFLUSH: what was typed ahead stays typed
        if (tcsetattr(STDIN_FILENO, TCSANOW, &waiting) == 0)
            read_key();
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        release_signals();
    }
    std::cout << std::endl;
}
