// The console on POSIX terminals: texts through iconv into the locale's
// character set, ANSI sequences for clearing, termios for the key.

#include "console/console.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <iostream>
#include <langinfo.h>
#include <string_view>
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

void wait_key()
{
    char buf[bufsize];
    show(press_key.data(), buf);
    std::cout << std::endl;
}
