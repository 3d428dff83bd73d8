#pragma once

// How the methods are called: by their number in the menu, by one word on
// roots-trace's command line, and by their titles in English and in
// Russian. Presentation only: nothing here decides a result.

#include "roots/passes.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace roots {

struct method_info {
    method m;
    int number;              // in the menu, and on roots-trace's command line
    std::string_view name;   // one English word: dichotomy, iteration, newton
    std::string_view title;  // in English prose and tables
    std::string_view word;   // one Russian word, as typed on roots-trace's command line
    std::string_view shown;  // in a table's column and a picture's legend
    std::string_view russian; // in the middle of a Russian sentence
    std::string_view heading; // at the head of a table
};

inline constexpr method_info methods[] = {
    {method::dichotomy, 1, "dichotomy", "dichotomy", "дихотомия", "дихотомия", "метод половинного деления",
     "Метод половинного деления"},
    {method::iteration, 2, "iteration", "simple iteration", "итерации", "простые итерации",
     "метод простых итераций", "Метод простых итераций"},
    {method::newton, 3, "newton", "Newton", "ньютон", "Ньютон", "метод Ньютона", "Метод Ньютона"},
};

// The method with that menu number, or nullptr.
constexpr const method_info* method_of(int number)
{
    for (const auto& i : methods)
        if (i.number == number)
            return &i;
    return nullptr;
}

constexpr const method_info& info(method m)
{
    return methods[static_cast<int>(m)];
}

// Every method has its entry, in the order of the enumeration: one added
// there and not here is named by -Wswitch.
constexpr bool listed(method m)
{
    switch (m) {
    case method::dichotomy:
    case method::iteration:
    case method::newton:
        return static_cast<std::size_t>(m) < std::size(methods) && info(m).m == m;
    }
    return false;
}

static_assert(listed(method::dichotomy) && listed(method::iteration) && listed(method::newton));

} // namespace roots
