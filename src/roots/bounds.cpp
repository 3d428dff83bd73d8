#include "roots/bounds.h"

#include "roots/root.h"

#include <algorithm>
#include <cmath>

namespace roots {

namespace {

using ld = long double;

const ld r = root;
const ld ln2 = std::log(2.0L);

constexpr ld u24 = 1.0L / (1 << 24);
// the double exp's own error, below 2^-52, as a relative margin
constexpr ld margin = 1 + 1e-6L;

ld ulp(float x)
{
    float a = std::fabs(x);
    return static_cast<ld>(std::nextafter(a, INFINITY)) - a;
}

// The difference itself, of which d is the rounding to float.
ld widen(float d)
{
    return static_cast<ld>(d) * (1 + 2 * u24);
}

// func has the sign of f beyond this distance from the root.
const ld dichotomy_w = (2 * u24 + u24 / 4) / (2 * std::sqrt(2.0L)) * margin;

// |phi'(x)| = 1/(2e^x + 1) falls with x: between the pass's start and the
// root it is at most its value at the lower of them, which is above ln 2
// after the first pass and at least x - diff at the first.
ld iteration(float x, ld diff, int n)
{
    ld low = n == 1 ? std::min(static_cast<ld>(x) - diff, ln2) : ln2;
    ld q = 1 / (2 * std::exp(low) + 1) * margin;
    if (!(q < 1))
        return INFINITY;
    ld rho = ulp(x) / 2 + u24 * q * margin + 1e-15L;
    return (q * diff + rho) / (1 - q);
}

// Newton's step f/f' at x.
ld step(ld x)
{
    return (std::sinh(x) - 1) / std::cosh(x);
}

// The x >= -r where the step is s, for -sqrt 2 < s < 1: e^x solves
// (1 - s) t^2 - 2t - (1 + s) = 0.
ld step_inverse(ld s)
{
    return std::log((1 + std::sqrt(2 - s * s)) / (1 - s));
}

// M(e): the farthest from the root that the exact Newton value of a point
// whose step is at most e in size lies.
ld newton_reach(ld e)
{
    if (!(e < 1))
        return INFINITY;
    ld lo = step_inverse(-e);
    ld hi = step_inverse(e);
    auto off = [](ld x) { return std::fabs(x - step(x) - r); };
    ld m = std::max(off(lo), off(hi));
    if (lo < 0 && 0 < hi)
        m = std::max(m, off(0));
    return m;
}

ld newton(float x, ld diff)
{
    ld s = diff + 2.5L * u24 + ulp(x); // |s| first bounded with |s| < 1.5
    ld sigma = u24 * (1 + s) * margin + 1e-15L;
    ld e = diff + sigma + ulp(x) / 2;
    return newton_reach(e) + sigma + ulp(x) / 2;
}

} // namespace

long double bound(method m, float x, float d, int n, bool bracketed)
{
    if (m == method::dichotomy)
        return bracketed ? widen(d) + dichotomy_w : INFINITY;
    if (m == method::iteration)
        return iteration(x, widen(d), n);
    return newton(x, widen(d));
}

} // namespace roots
