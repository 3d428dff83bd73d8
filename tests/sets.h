#pragma once

// Character sets and locales for the tests' expectations.

#include <clocale>
#include <iconv.h>
#include <string>

// Text in another character set, by the system's iconv.
inline std::string convert(const std::string& text, const char* to, const char* from = "UTF-8")
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "no converter to " + std::string(to);
    std::string out(text.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t left = text.size();
    char* o = out.data();
    std::size_t room = out.size();
    iconv(cd, &in, &left, &o, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

// Whether the machine has the locale (.ci/setup makes the ones used).
inline bool have(const char* locale)
{
    locale_t l = newlocale(LC_CTYPE_MASK, locale, nullptr);
    if (l)
        freelocale(l);
    return l != nullptr;
}

// The terminal turns each line end the program writes into CR LF, and so
// does Windows.
inline std::string crlf(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
