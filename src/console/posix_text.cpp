// The fixed texts on a POSIX terminal: from code page 1251 through iconv
// into the character set of the locale.

#include "console/converter.h"
#include "console/output.h"
#include "console/posix.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <iostream>
#include <string>
#include <langinfo.h>
#include <string_view>
#include <unistd.h>

namespace {

struct target {
    iconv_t cd = no_converter;
    bool utf8 = true;
};

target open_conv()
{
    std::string cs = texts_charset();
    target t;
    t.cd = iconv_open(cs.c_str(), "CP1251");
    t.utf8 = cs == "UTF-8";
    if (t.cd == no_converter) {
        t.cd = iconv_open("UTF-8", "CP1251");
        t.utf8 = true;
    }
    return t;
}

// Opened once, on the first text; cd is no_converter when the system has no
// converter, and then the texts go out in UTF-8 by the table below.
const target& conv()
{
    static const target t = open_conv();
    return t;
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

// Converts text through buf, a piece at a time, handing each piece to emit.
template <typename Emit>
void convert(const char* text, char (&buf)[bufsize], Emit emit)
{
    const std::size_t room = bufsize - 1;
    std::size_t left = std::strlen(text);
    char* in = const_cast<char*>(text);
    iconv_t cd = conv().cd;
    while (left > 0) {
        char* out = buf;
        std::size_t space = room;
        if (cd == no_converter) {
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

} // namespace

void show(const char* text, char (&buf)[bufsize])
{
    convert(text, buf, [](const char* s, std::size_t n) { std::cout.write(s, static_cast<std::streamsize>(n)); });
}

void show_error(const char* text)
{
    char buf[bufsize];
    // standard error failing: nowhere left to say so
    convert(text, buf, [](const char* s, std::size_t n) { write_all(STDERR_FILENO, s, n); });
}

std::string texts_charset()
{
    // Only the character type is taken from the environment: numbers are
    // read and written the same way whatever the locale. A locale the
    // system lacks leaves the C locale, and so UTF-8.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    std::string_view s = cs ? cs : "";
    bool ascii = s.empty() || s == "ANSI_X3.4-1968" || s == "ASCII" || s == "US-ASCII";
    return ascii ? "UTF-8" : std::string(s);
}

bool utf8_texts()
{
    return conv().utf8;
}
