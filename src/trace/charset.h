#pragma once

// What stands for a character that a character set may lack, when
// roots-trace's output converts its texts into one (print.h).

// The stand-in in plain ASCII, or nullptr: typographic quotes and dashes,
// the minus, <=, and the subscripts and superscripts of the tables.
const char* plain_for(char32_t c);
