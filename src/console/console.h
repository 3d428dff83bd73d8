#pragma once

#include "console/cp1251.h"

// What the program needs of its console: the fixed texts written in the
// console's own character set, the bytes typed in, a cleared screen, and a
// wait for a key.

// Size of a routine's conversion buffer: 50 characters and the final zero.
// Each text of the dialogue's catalogue (the menu, the questions, the
// result line, the notes) fits it in code page 1251; the error lines are
// longer (utf16_input has 83 characters, its line end included), and the
// terminal's character set may need more bytes than code page 1251 (two
// for each Russian letter in UTF-8). So show and show_error take a text of
// any length and convert it through the buffer a piece at a time.
inline constexpr int bufsize = 51;

// Sets standard output up before the dialogue starts. A write that fails
// from then on (a full disk, a closed output, a pipe nobody reads) ends the
// program at once with a line on standard error, in the system's words,
// and status 1.
void open_console();

// Writes a fixed text (code page 1251) of any length to cout, converted
// through buf.
void show(const char* text, char (&buf)[bufsize]);

// The input as it was typed, a byte at a time: look gives the next byte and
// leaves it there, take takes it. Both give -1 at the end of the input.
// The pause takes its key from the same bytes, so what is typed ahead of a
// pause ends it and what follows stays for the questions.
int look();
int take();

// Clears the screen and puts the cursor at the top left, when somebody
// is at a terminal to see it: standard input and output both on it.
void cls();

// Shows the press-a-key prompt and waits for a key, when standard input
// is a terminal; otherwise it takes nothing of the input and goes on.
void wait_key();

inline constexpr auto press_key = cp1251(u8"Нажмите любую клавишу для продолжения...");
