#pragma once

#include <array>
#include <cstddef>

// The program's fixed texts are kept as code page 1251 bytes, the way the
// Russian Windows console expects them. They are typed here in UTF-8 and
// converted while compiling: ASCII passes as it is, the Russian letters
// (Ё and ё included) become their one-byte codes, and anything else stops
// the build.
template <std::size_t N>
consteval std::array<char, N> cp1251(const char8_t (&u)[N])
{
    std::array<char, N> out{};
    std::size_t j = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        unsigned c = u[i];
        if (c < 0x80) {
            out[j++] = static_cast<char>(c);
            i += 1;
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 2 >= N || (u[i + 1] & 0xC0) != 0x80)
            throw "only Russian letters may stand beside ASCII";
        unsigned cp = ((c & 0x1F) << 6) | (u[i + 1] & 0x3F);
        if (cp >= 0x410 && cp <= 0x44F)
            out[j++] = static_cast<char>(cp - 0x410 + 0xC0);
        else if (cp == 0x401)
            out[j++] = static_cast<char>(0xA8);
        else if (cp == 0x451)
            out[j++] = static_cast<char>(0xB8);
        else
            throw "only Russian letters may stand beside ASCII";
        i += 2;
    }
    return out;
}
