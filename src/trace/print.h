#pragma once

// How roots-trace talks to its user. Its texts (texts.h) are kept in UTF-8
// and converted only as they go out: on POSIX into the character set of
// the locale, on Windows as UTF-16 to a console or in code page 866 when
// redirected, as the dialogue's texts go. The CSV table is always UTF-8.

#include <string>
#include <string_view>
#include <vector>

// Sets standard output up: from then on a write that fails ends the
// program at once, with a line on standard error and status 1 (the
// console's checked output, console/output.h).
void open_output();

// The command line: each argument's text in UTF-8, and its bytes as
// typed, which name files as they are (on Windows both are the same UTF-8,
// which the files' calls take as wide characters).
struct command_line {
    std::vector<std::string> texts, bytes;
};
command_line arguments(int argc, char** argv);

// POSIX: text in the locale's character set (the system's own words),
// in UTF-8.
std::string utf8_of_local(std::string_view local);

// A file's name as typed, in UTF-8 for a message.
std::string shown_name(const std::string& bytes);

// Text for the user, converted to the console's character set.
void say(std::string_view utf8);

// The same on standard error.
void complain(std::string_view utf8);

// UTF-8 as it is (the CSV table); on a Windows console it is shown as
// text, so that it stays readable there.
void say_utf8(std::string_view utf8);

// Everything said so far is written out (a write that fails ends the
// program, as open_output says).
void flush_output();
