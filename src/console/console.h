#pragma once

#include "console/cp1251.h"

// What the program needs of its console: the fixed texts written in the
// console's own character set, a cleared screen, and a wait for a key.

// Size of a routine's conversion buffer: 50 characters and the final zero.
inline constexpr int bufsize = 51;

// Writes a fixed text (code page 1251) to cout, converted through buf.
void show(const char* text, char (&buf)[bufsize]);

// Clears the screen and puts the cursor at the top left.
void cls();

// Shows the press-a-key prompt and waits for a key.
void wait_key();

inline constexpr auto press_key = cp1251(u8"Нажмите любую клавишу для продолжения...");
