// The names of roots-trace's formats after --format, from the program's
// own table, for the completion's test.

#include "trace/writers.h"

#include <iostream>
#include <utility>

int main()
{
    const char* sep = "";
    for (const auto& i : formats)
        std::cout << std::exchange(sep, " ") << i.name;
    std::cout << '\n';
}
