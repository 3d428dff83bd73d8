#pragma once

// roots-trace's command line: its options and operands, read and checked.

#include "trace/print.h"
#include "trace/rows.h"
#include "trace/writers.h"

#include <optional>
#include <string>
#include <vector>

struct options {
    format shape = format::text;
    std::string shape_named;   // its name as --format or --csv gave it, empty when not given
    bool compare = false, table = false, errors = false;
    std::string svg, plot;     // file names as typed, empty when not asked for
    roots::method m = roots::method::dichotomy; // unless compare or table
    input in{};
    std::string x0;            // --x0 as typed, empty when not asked for
    std::vector<float> epsils; // of --table
};

// The options of the command line (its first argument the program), or
// the program ends: with help or the version, status 0; with a usage
// error, status 2; with a number it cannot take, status 1.
options parsed(const command_line& args);

// A usage error: the word, a hint, status 2.
[[noreturn]] void misused(const std::string& what);

// Something the program cannot take or do: status 1.
[[noreturn]] void rejected(const std::string& what);

// A number as the dialogue reads it, the whole text, within the range of
// a float: neither too large for one nor rounded to 0 where it is not 0;
// the same text in double for the contrast.
std::optional<real> read_real(const std::string& s);

// What is wrong with a text that read_real does not take: no number, or
// one outside the range of a float.
std::string not_read(const std::string& s);
