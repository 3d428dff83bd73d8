#include "trace/contrast.h"

#include <cmath>

// The equation in double: every value kept in double.
template <>
struct roots::real_ops<double> {
    static double exp(double x) { return std::exp(x); }
    static double abs(double x) { return std::fabs(x); }
    static double f(double x) { return std::exp(x) - std::exp(-x) - 2; }
    static double phi(double x) { return std::log(2 + std::exp(-x)); }
    static double newton(double x) { return x - f(x) / (std::exp(x) + std::exp(-x)); }
};

roots::reached_in<double> solve_double(roots::method m, double lim1, double lim2, double epsil)
{
    return roots::solve<double>(m, lim1, lim2, epsil);
}
