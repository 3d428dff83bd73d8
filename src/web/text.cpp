// What the companion says, in the page: to cout, in UTF-8, where the
// glue collects it (args.cpp says it only for --help and --version, which
// the page never asks for).

#include "trace/text.h"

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
