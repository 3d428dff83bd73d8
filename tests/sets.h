#pragma once

// Character sets and locales for the tests' expectations.

#include <clocale>
#include <iconv.h>
#include <string>

// UTF-8 text in another character set, by the system's iconv.
inline std::string convert(const std::string& utf8, const char* to)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "no converter to " + std::string(to);
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t left = utf8.size();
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
