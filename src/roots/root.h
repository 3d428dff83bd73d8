#pragma once

// The root of e^x - e^(-x) - 2 = 0: e^x = 1 + sqrt 2, so x* = ln(1 + sqrt 2)
// = 0.88137358701954302523260932497979230902816...
//
// Everything here is plain double arithmetic, so that each figure worked
// out from x* has the same digits on every machine, whatever its long
// double is.

#include <cmath>

namespace roots {

// x* as the sum of two doubles: root_hi the double nearest to it, root_lo
// the double nearest to the rest (0.881373587019543 and
// -2.250545892825866e-17); their sum is within 3e-34 of x*.
inline constexpr double root_hi = 0x1.c34366179d427p-1;
inline constexpr double root_lo = -0x1.9f270661722dbp-56;

// The float nearest to it, 0x3f61a1b3. x* lies 2.7e-8 from the midpoint
// between two floats, so no rounding of the double can change which float
// this is.
inline constexpr float root_f = static_cast<float>(root_hi);

// s + t = a + b exactly, s the rounded sum (Knuth's two-sum; the build
// keeps every operation in double, none fused or reordered).
struct exact_sum {
    double s, t;
};

inline exact_sum two_sum(double a, double b)
{
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// x - x*, rounded to the nearest double. x - root_hi is worked out
// exactly, as a double and what it leaves, and root_lo taken from the
// rest, which rounds by less than 2^-104; x*'s bits from 2^-25 to 2^-115
// hold no run of more than five equal bits, so no x - x* lies that close
// to a halfway point between two doubles, and the one rounding at the end
// is the correct one for every float x.
inline double off_root(float x)
{
    exact_sum d = two_sum(x, -root_hi);
    return d.s + (d.t - root_lo);
}

// (a - x*) + (b - x*), without the cancellation of adding the two as
// doubles: a + b - 2 root_hi exactly, then the rest. Its error is below
// 2^-102, however small the sum.
inline double off_root(float a, float b)
{
    exact_sum ab = two_sum(a, b);
    exact_sum d = two_sum(ab.s, -2 * root_hi);
    return d.s + ((ab.t + d.t) - 2 * root_lo);
}

// The distance from x to the next float away from zero, exact in double.
inline double ulp(float x)
{
    float a = std::fabs(x);
    return static_cast<double>(std::nextafter(a, INFINITY)) - a;
}

} // namespace roots
