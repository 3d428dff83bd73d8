// The console of the page: the fixed texts written to cout in UTF-8, which
// the page's glue reads back. Nothing is typed or waited for in a page:
// the fields take the input, and the page shows every result at once.

#include "console/console.h"

#include <iostream>

void show(const char* text, char (&)[bufsize])
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        char32_t u = c >= 0xC0 ? U'А' + (c - 0xC0) : c == 0xA8 ? U'Ё' : c == 0xB8 ? U'ё' : c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    std::cout << out;
}
