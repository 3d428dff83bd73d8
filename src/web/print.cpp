// What the companion says, in the page: to cout, in UTF-8, where the
// glue collects it (args.cpp says it only for --help and --version, which
// the page never asks for).

#include "trace/files.h"
#include "trace/print.h"

#include <iostream>

void say(std::string_view utf8)
{
    std::cout << utf8;
}

void complain(std::string_view utf8)
{
    std::cout << utf8;
}

void flush_output()
{
    std::cout.flush();
}

// The page names no file: a name would be shown as it came, and two names
// are the same file when they are the same text.
std::string shown_name(const std::string& bytes)
{
    return bytes;
}

bool same_file(const std::string& a, const std::string& b)
{
    return a == b;
}
