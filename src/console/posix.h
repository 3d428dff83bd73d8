#pragma once

// What the parts of the POSIX console tell each other.

#include "console/console.h"
#include "console/input.h"

#include <cstddef>

// Whether the texts go out in UTF-8, so that keys are read as UTF-8 too.
bool utf8_texts();

// Writes all n bytes of s to fd. A terminal left non-blocking by another
// program, which says "not now" (EAGAIN) while it is stopped (Ctrl-S), is
// waited on. Returns 0, or the error that stopped the writing.
int write_all(int fd, const char* s, std::size_t n);

// The bytes typed ahead and not yet read by a question, held by the input:
// count, byte i, and taking n bytes out from position i.
std::size_t held();
int held_at(std::size_t i);
void drop_held(std::size_t i, std::size_t n);

// Reads one more byte from the terminal into what is held, once, without
// waiting for it: 1 when it came, 0 when none was there or a signal came
// first, -1 at the end of the input, on an error, or when no more can be
// held.
int hold_one();

// Reads the rest of the line the input stands in, as the questions read
// it; false at the end of the input.
bool hold_line();

// Whether the last line read has not ended yet: a terminal gives a line
// typed ahead while the pause had line editing off as far as it came.
bool line_open();

// Whether the input has ended, and ending it (the terminal's end-of-file
// key at the pause).
bool input_ended();
void end_input();

// What the held bytes from position i on begin with: 1 when it is what
// nobody types, a bracketed paste's marker or a key's release (its length
// in n), which is no key; -1 when they end inside the start of one (an
// escape sequence cut short); 0 otherwise.
int no_key(std::size_t i, std::size_t& n);

// Throws away what was typed at the terminal on standard input and not
// read, when the program is in its foreground: what was meant for the
// program must not go to the shell after it.
void drop_typed_ahead();

// Forgets what was held and that the input ended, for a new standard
// input (the dialogue's fuzzer gives it one for each run).
void reopen_input();

// Whether the program may touch the terminal on standard input: it is in
// the terminal's foreground, or the terminal is not its controlling one
// (and so has no jobs to keep apart).
bool in_front();
