// Clearing the screen on a POSIX terminal, by the terminal's own terminfo
// entry.

#include "console/posix.h"

#include <iostream>
#include <unistd.h>

#include <term.h>  // last: it defines many short macros

namespace {

int put_out(int c)
{
    std::cout.put(static_cast<char>(c));
    return c;
}

// The entry's clear capability, or nothing: TERM unset or unknown, or a
// terminal that cannot clear (dumb).
const char* clear_sequence()
{
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != 0)
        return nullptr;
    const char* s = tigetstr("clear");
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return nullptr;
    return s;
}

} // namespace

void cls()
{
    // Only somebody at a terminal, who presses the keys that go on, sees the
    // screen; into a file, or with the answers coming from one, a clear
    // would only wipe the results just shown.
    // Nor from the background, over the shell's own lines.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !in_front())
        return;
    static const char* const seq = clear_sequence();
    if (seq) {
        tputs(seq, 1, put_out);
        std::cout.flush();
    }
}
