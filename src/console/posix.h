#pragma once

// What the parts of the POSIX console tell each other.

#include "console/console.h"

#include <cstddef>

// Whether the texts go out in UTF-8, so that keys are read as UTF-8 too.
bool utf8_texts();

// Writes all n bytes of s to fd. A terminal left non-blocking by another
// program, which says "not now" (EAGAIN) while it is stopped (Ctrl-S), is
// waited on. Returns 0, or the error that stopped the writing.
int write_all(int fd, const char* s, std::size_t n);

// Writes a fixed text (code page 1251) to standard error, converted as
// show converts it, without going through cout.
void show_error(const char* text);

// The bytes typed ahead and not yet read by a question, held by the input:
// count, byte i, and taking n bytes out from position i.
std::size_t held();
int held_at(std::size_t i);
void drop_held(std::size_t i, std::size_t n);

// Reads one more byte from the terminal into what is held, waiting up to
// ms milliseconds (-1: as long as it takes). False when none came.
bool hold_one(int ms);

// Forgets what was held and that the input ended, for a new standard
// input (the dialogue's fuzzer gives it one for each run).
void reopen_input();

// Whether the program may touch the terminal on standard input: it is in
// the terminal's foreground, or the terminal is not its controlling one
// (and so has no jobs to keep apart).
bool in_front();
