#pragma once

// Runs one method with cout caught and reads back its result line, with
// the argument to the last bit.

#include <iostream>
#include <sstream>
#include <string>

struct solved_line {
    float x = 0;
    int n = 0;
};

inline solved_line run_method(void (*method)(float, float, float), float lim1, float lim2, float epsil)
{
    std::ostringstream caught;
    auto* old = std::cout.rdbuf(caught.rdbuf());
    // nine digits give back the float exactly
    auto digits = std::cout.precision(9);
    method(lim1, lim2, epsil);
    std::cout.precision(digits);
    std::cout.rdbuf(old);
    // the line is: label = x <tab> label = fx <tab> N = n
    std::string s = caught.str();
    solved_line r;
    std::size_t at = s.find("= ");
    r.x = std::stof(s.substr(at + 2));
    r.n = std::stoi(s.substr(s.rfind("= ") + 2));
    return r;
}
