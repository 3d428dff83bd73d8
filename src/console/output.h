#pragma once

// What the console gives roots-trace as well as the dialogue: the checked
// standard output, standard error, and the character set that texts go
// out in. The dialogue's own texts go through console.h.

#include <cstddef>
#include <string>
#include <string_view>

// Puts the console's checked buffer under cout. From then on a write that
// fails (a full disk, a closed output, a pipe nobody reads any more) ends
// the program at once with one line on standard error: who, "ошибка
// записи" and the system's words in the user's language; status 1.
void open_output(const char* who);

// Writes n bytes to standard error as they are. Its own failure is not
// reported: there is nowhere left to report it.
void write_error(const char* s, std::size_t n);

// POSIX: the character set of the locale's character type, which the
// texts go out in; "UTF-8" where the locale names plain ASCII (the C and
// POSIX locales: a terminal in such a locale is far more likely to show
// UTF-8 than to show nothing) or names none.
std::string texts_charset();

// Windows: whether the handle h is a console.
bool on_console(void* h);

// Windows: s with each line end made CR LF, as Windows writes them, on a
// console as well as into a file.
template <typename C>
std::basic_string<C> crlf(std::basic_string_view<C> s)
{
    std::basic_string<C> out;
    for (C c : s) {
        if (c == C('\n'))
            out += C('\r');
        out += c;
    }
    return out;
}
