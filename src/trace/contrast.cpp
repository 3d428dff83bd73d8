#include "trace/contrast.h"

#include <cmath>

namespace {

double g(double x)
{
    return std::exp(x) - std::exp(-x) - 2;
}

double phi_d(double x)
{
    return std::log(2 + std::exp(-x));
}

double newton_d(double x)
{
    return x - g(x) / (std::exp(x) + std::exp(-x));
}

// Go on while epsil < d, unless a value repeats or the cap is reached: the
// stop rule of the float loop, in double.
template <typename Step>
reached_double loop(Step step, double epsil)
{
    for (int n = 1;; ++n) {
        auto [x, d, last, before_last] = step();
        if (!(epsil < d))
            return {x, n, stop::met};
        if (last)
            return {x, n, stop::repeated};
        if (before_last)
            return {x, n, stop::cycle};
        if (n >= max_passes)
            return {x, n, stop::cap};
    }
}

struct step_result {
    double x, d;
    bool last, before_last;
};

} // namespace

reached_double solve_double(method m, double lim1, double lim2, double epsil)
{
    if (m == method::dichotomy) {
        double a = lim1, b = lim2, fa = g(a);
        return loop(
            [&]() {
                double c = (a + b) / 2;
                bool end = c == a || c == b;
                double fc = g(c);
                if (fa * fc < 0) {
                    b = c;
                } else {
                    a = c;
                    fa = fc;
                }
                return step_result{c, std::fabs(b - a), end, false};
            },
            epsil);
    }
    double (*next)(double) = m == method::iteration ? phi_d : newton_d;
    double x = m == method::iteration ? std::exp(lim1) - std::exp(-lim2) - 2 : g(lim1);
    double x_old = NAN;
    return loop(
        [&]() {
            double x_older = x_old;
            x_old = x;
            x = next(x_old);
            return step_result{x, std::fabs(x_old - x), x == x_old, x == x_older};
        },
        epsil);
}
