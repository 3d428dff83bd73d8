// roots-trace's texts on POSIX: from UTF-8 through iconv into the
// character set of the locale, as the dialogue's texts go. A character
// the set lacks becomes its plain ASCII stand-in, or a question mark.
// Under the C or POSIX locale (plain ASCII, no Cyrillic at all) the texts
// go out in UTF-8, which such a terminal far more likely shows.

#include "trace/print.h"

#include "console/converter.h"
#include "console/output.h"
#include "trace/charset.h"

#include <cerrno>
#include <iconv.h>
#include <iostream>
#include <string>

namespace {

// Opened once: from UTF-8 to the locale's set and back, or no_converter.
struct converters {
    iconv_t out = no_converter;
    iconv_t in = no_converter;
    converters()
    {
        std::string cs = texts_charset();
        if (cs == "UTF-8")
            return;
        out = iconv_open(cs.c_str(), "UTF-8");
        in = iconv_open("UTF-8", cs.c_str());
    }
};

const converters& conv()
{
    static const converters c;
    return c;
}

// The length of the UTF-8 sequence that starts with c, and its code point.
std::size_t sequence(const char* s, std::size_t left, char32_t& cp)
{
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (n > left)
        n = left;
    cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return n;
}

// Text through cd; what it cannot convert becomes its stand-in or '?'.
std::string through(iconv_t cd, std::string_view text, bool stand_ins)
{
    std::string out;
    char buf[256];
    char* in = const_cast<char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        char* o = buf;
        std::size_t room = sizeof buf;
        std::size_t r = iconv(cd, &in, &left, &o, &room);
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            char32_t cp = 0;
            std::size_t n = stand_ins ? sequence(in, left, cp) : 1;
            const char* p = stand_ins ? plain_for(cp) : nullptr;
            out += p ? p : "?";
            in += n;
            left -= n;
        }
    }
    return out;
}

std::string local(std::string_view utf8)
{
    iconv_t cd = conv().out;
    return cd == no_converter ? std::string(utf8) : through(cd, utf8, true);
}

} // namespace

void open_output()
{
    open_output("roots-trace");
}

command_line arguments(int argc, char** argv)
{
    command_line args;
    iconv_t cd = conv().in;
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        bool ascii = true;
        for (char c : a)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        args.texts.push_back(ascii || cd == no_converter ? std::string(a) : through(cd, a, false));
        args.bytes.emplace_back(a);
    }
    return args;
}

std::string utf8_of_local(std::string_view local)
{
    iconv_t cd = conv().in;
    return cd == no_converter ? std::string(local) : through(cd, local, false);
}

std::string shown_name(const std::string& bytes)
{
    return utf8_of_local(bytes);
}

void say(std::string_view utf8)
{
    std::cout << local(utf8);
}

void complain(std::string_view utf8)
{
    std::cout.flush();
    std::string s = local(utf8);
    write_error(s.data(), s.size());
}

void say_utf8(std::string_view utf8)
{
    std::cout << utf8;
}

void flush_output()
{
    std::cout.flush();
}
