// The input on Windows: the bytes of cin, as the console's line editing
// hands them over.

#include "console/console.h"
#include "console/input.h"
#include "console/output.h"

#include <iostream>
#include <string>
#include <windows.h>

namespace {

// The first bytes of the input, read to look for a byte-order mark, and
// given out before the rest when they are none.
std::string first;
bool started = false;
bool ended = false;  // a UTF-16 input: nothing of it is read

int next_of_cin()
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

// Looks at the start of the input for a byte-order mark: UTF-8's is
// dropped; UTF-16's, from a file or a pipe, is said on standard error
// and ends the input.
void start()
{
    started = true;
    mark m = mark::cut;
    while (m == mark::cut) {
        int c = next_of_cin();
        if (c < 0)
            break;
        std::cin.rdbuf()->sbumpc();
        first += static_cast<char>(c);
        m = start_mark(reinterpret_cast<const unsigned char*>(first.data()), first.size());
    }
    if (m == mark::utf8)
        first.clear();
    // A console never sends UTF-16 through cin: there FF FE is what "яю"
    // typed first gives under code page 1251.
    if (m == mark::utf16 && !on_console(GetStdHandle(STD_INPUT_HANDLE))) {
        show_error(utf16_input.data());
        first.clear();
        ended = true;
    }
}

} // namespace

int look()
{
    if (!started)
        start();
    if (ended)
        return -1;
    if (!first.empty())
        return static_cast<unsigned char>(first[0]);
    return next_of_cin();
}

int take()
{
    int c = look();
    if (c >= 0 && !first.empty())
        first.erase(0, 1);
    else if (c >= 0)
        std::cin.rdbuf()->sbumpc();
    return c;
}
