// The input on Windows: the bytes of cin, as the console's line editing
// hands them over.

#include "console/console.h"

#include <iostream>

int look()
{
    std::streambuf* in = std::cin.rdbuf();
    // the prompt is on the screen before the program waits
    if (in->in_avail() <= 0)
        std::cout.flush();
    auto c = in->sgetc();
    return std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())
               ? -1
               : std::char_traits<char>::to_int_type(std::char_traits<char>::to_char_type(c));
}

int take()
{
    int c = look();
    if (c >= 0)
        std::cin.rdbuf()->sbumpc();
    return c;
}
