#pragma once

// What the input does alike on every system: a byte-order mark at the very
// start of the input is no answer. A file saved as "UTF-8 with BOM" (as
// Notepad offers it) reads as it would without the mark; a UTF-16 file
// cannot be read at all, and the program says so and takes it for the end
// of the input.

#include "console/cp1251.h"

#include <cstddef>

inline constexpr auto utf16_input =
    cp1251(u8"roots: ввод в UTF-16 не читается: файл должен быть в кодировке консоли или в UTF-8\n");

enum class mark { none, utf8, utf16, cut };

// What the first n bytes of the input begin with: UTF-8's mark (EF BB BF),
// UTF-16's (FF FE or FE FF), neither, or the start of a mark that the bytes
// to come decide (cut).
inline mark start_mark(const unsigned char* p, std::size_t n)
{
    constexpr unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
    std::size_t k = 0;
    while (k < n && k < sizeof utf8 && p[k] == utf8[k])
        ++k;
    if (k == sizeof utf8)
        return mark::utf8;
    if (k == n)
        return mark::cut;
    if ((p[0] == 0xFF || p[0] == 0xFE) && (n == 1 || p[1] == (p[0] ^ 0x01)))
        return n == 1 ? mark::cut : mark::utf16;
    return mark::none;
}

// Writes a fixed text (code page 1251) to standard error, converted as
// show converts it, without going through cout.
void show_error(const char* text);
