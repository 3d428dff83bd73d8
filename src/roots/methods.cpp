#include "roots/roots.h"

#include <cmath>
#include <limits>

namespace {

// The last resort against an accuracy that is never met: far more passes
// than any accuracy single precision can reach needs (dichotomy halves a
// float interval to nothing in under 300 passes).
constexpr int max_passes = 1000;

constexpr float none = std::numeric_limits<float>::quiet_NaN();

// An iteration that comes back to the value it had one or two passes ago
// repeats itself from then on: no further pass brings it any closer.
bool settled(float x_new, float x_old, float x_older)
{
    return x_new == x_old || x_new == x_older;
}

// Which clause of an iteration's stop test ended it, in the order the
// test takes them.
stop how(float epsil, float d, float x_new, float x_old, float x_older)
{
    if (!(epsil < d))
        return stop::met;
    if (x_new == x_old)
        return stop::repeated;
    if (x_new == x_older)
        return stop::cycle;
    return stop::cap;
}

} // namespace

reached dichotomy_passes(float lim1, float lim2, float epsil)
{
    float a = lim1;
    float b = lim2;
    float fa = func(a);
    float c;
    float d;
    bool stuck;
    int n = 0;
    do {
        c = static_cast<float>((static_cast<double>(a) + b) / 2);
        // a midpoint that rounds onto an end leaves the interval as it is
        stuck = c == a || c == b;
        float fc = func(c);
        if (static_cast<double>(fa) * fc < 0) {
            b = c;
        } else {
            a = c;
            fa = fc;
        }
        ++n;
        d = ffabs(static_cast<float>(static_cast<double>(b) - a));
    } while (epsil < d && !stuck && n < max_passes);
    return {c, d, n, !(epsil < d) ? stop::met : stuck ? stop::repeated : stop::cap};
}

void dichotomy(float lim1, float lim2, float epsil)
{
    reached r = dichotomy_passes(lim1, lim2, epsil);
    show_result(r.x, func(r.x), r.n);
    if (epsil < r.d)
        show_limit();
}

// e^x - e^(-x) = 2 is e^x = 2 + e^(-x), so the root is the fixed point of
//   phi(x) = ln(2 + e^(-x)),   phi'(x) = -1 / (2e^x + 1).
// Whatever the start, phi(x) > ln 2, so every approximation after the first
// lies in [ln 2, oo), where |phi'(x)| <= 1/(2*2 + 1) = 1/5: there phi
// shrinks every distance at least fivefold (about 0.17 near the root, where
// e^x = 1 + sqrt 2), and the sequence converges to the one root from any
// start, the whole range of starts -2 to e - 1/e - 2 included.
float phi(float x)
{
    float e2 = fexp(-x);
    return static_cast<float>(std::log(2.0 + e2));
}

reached iteration_passes(float start, float epsil)
{
    float x_new = start;
    float x_old = none;
    float x_older;
    float d;
    int n = 0;
    do {
        x_older = x_old;
        x_old = x_new;
        x_new = phi(x_old);
        ++n;
        d = ffabs(static_cast<float>(static_cast<double>(x_old) - x_new));
    } while (epsil < d && !settled(x_new, x_old, x_older) && n < max_passes);
    return {x_new, d, n, how(epsil, d, x_new, x_old, x_older)};
}

void iteration(float lim1, float lim2, float epsil)
{
    reached r = iteration_passes(static_cast<float>(static_cast<double>(fexp(lim1)) - fexp(-lim2) - 2), epsil);
    show_result(r.x, func(r.x), r.n);
    if (epsil < r.d)
        show_limit();
}

reached newton_passes(float start, float epsil)
{
    float x_new = start;
    float x_old = none;
    float x_older;
    float d;
    int n = 0;
    do {
        x_older = x_old;
        x_old = x_new;
        float e1 = fexp(x_old);
        float e2 = fexp(-x_old);
        double num = static_cast<double>(e1) - e2 - 2;
        double den = dfunc(x_old);
        x_new = static_cast<float>(x_old - num / den);
        ++n;
        d = ffabs(static_cast<float>(static_cast<double>(x_new) - x_old));
    } while (epsil < d && !settled(x_new, x_old, x_older) && n < max_passes);
    return {x_new, d, n, how(epsil, d, x_new, x_old, x_older)};
}

void newton(float lim1, float /*lim2*/, float epsil)
{
    reached r = newton_passes(func(lim1), epsil);
    show_result(r.x, func(r.x), r.n);
    if (epsil < r.d)
        show_limit();
}
