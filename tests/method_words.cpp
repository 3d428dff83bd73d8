// The words that name a method on roots-trace's command line, from the
// program's own table, for the completion's test: numbers, then English,
// then Russian.

#include "roots/names.h"

#include <iostream>
#include <utility>

int main()
{
    const char* sep = "";
    for (const auto& i : roots::methods)
        std::cout << std::exchange(sep, " ") << i.number;
    for (const auto& i : roots::methods)
        std::cout << ' ' << i.name;
    for (const auto& i : roots::methods)
        std::cout << ' ' << i.word;
    std::cout << '\n';
}
