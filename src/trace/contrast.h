#pragma once

// For comparison only: the three methods in double precision, from the
// same starts and with the same stop test, so that a student sees what
// the float methods cannot reach. They run the program's own loop
// (roots::run) on double; the program's own results, in single
// precision, never come from here.

#include "roots/passes.h"

#include <cmath>

// The equation in double, every value kept in double: the comparison's
// arithmetic, and the curves of the pictures, which need no more than
// their pixels.
template <>
struct roots::real_ops<double> {
    static double exp(double x) { return std::exp(x); }
    static double abs(double x) { return std::fabs(x); }
    static double f(double x) { return std::exp(x) - std::exp(-x) - 2; }
    static double phi(double x) { return std::log(2 + std::exp(-x)); }
    static double newton(double x) { return x - f(x) / (std::exp(x) + std::exp(-x)); }
};

roots::reached_in<double> solve_double(roots::method m, double lim1, double lim2, double epsil);
