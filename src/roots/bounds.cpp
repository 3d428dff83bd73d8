#include "roots/bounds.h"

#include "roots/root.h"

#include <algorithm>
#include <cmath>

namespace roots {

namespace {

// The bounds are worked out in double, in a few dozen operations of which
// none cancels (Newton's is summed from its Taylor form), so each comes
// out within 2^-45 of its exact value; up() then adds 2^-43 of it and
// takes the next double, which lies above the exact value.

constexpr double u24 = 0x1p-24;
// the double exp's own error, below 2^-52, as a relative margin
constexpr double margin = 1 + 1e-6;
constexpr double sqrt2 = 1.4142135623730951;
const double ln2 = std::log(2.0);

// The difference itself, of which d is the rounding to float (exact in
// double: 24 bits times 24 bits).
double widen(float d)
{
    return static_cast<double>(d) * (1 + 2 * u24);
}

// func has the sign of f beyond this distance from the root.
const double dichotomy_w = (2 * u24 + u24 / 4) / (2 * sqrt2) * margin;

// |phi'(x)| = 1/(2e^x + 1) falls with x: between the pass's start and the
// root it is at most its value at the lower of them, which is above ln 2
// after the first pass (there q = 1/5, with no exp to round) and at least
// x - diff at the first.
double iteration(float x, double diff, int n)
{
    double low = std::min(static_cast<double>(x) - diff, ln2);
    double q = (n == 1 ? -real_ops<double>::dphi(low) : 1.0 / 5) * margin;
    if (!(q < 1))
        return INFINITY;
    double rho = ulp(x) / 2 + u24 * q * margin + 1e-15;
    return (q * diff + rho) / (1 - q);
}

// Newton's step f/f' is (sinh x - 1)/cosh x. With x = x* + h, sinh x* = 1
// and cosh x* = sqrt 2, the exact Newton value lies from the root by
//   N(x) - x* = h - ((cosh h - 1) + sqrt2 sinh h) / (sqrt2 cosh h + sinh h)
//             = (sqrt2 g1(h) + g2(h)) / cosh x,
// g1(h) = h cosh h - sinh h = h^3/3 + h^5/30 + ...  (h^(2i+1) 2i/(2i+1)!),
// g2(h) = h sinh h - cosh h + 1 = h^2/2 + h^4/8 + ... (h^(2i) (2i-1)/(2i)!),
// which near the root are summed as series, so that nothing cancels.
double newton_off(double h)
{
    double ch = std::cosh(h), sh = std::sinh(h);
    double den = sqrt2 * ch + sh;
    if (std::fabs(h) > 0.5)
        return std::fabs(h - ((ch - 1) + sqrt2 * sh) / den);
    double g1 = 0, g2 = 0, t = 1;
    for (int k = 2; k <= 26; k += 2) {
        t *= h / (k - 1) * (h / k); // h^k / k!
        g2 += t * (k - 1);
        g1 += t * h * k / (k + 1); // h^(k+1) k / (k+1)!
    }
    return std::fabs(sqrt2 * g1 + g2) / den;
}

// The h = x - x* (x >= -x*) where the step is s, for -sqrt 2 < s < 1: e^x
// solves (1 - s) t^2 - 2t - (1 + s) = 0, so e^x = (1 + sqrt(2 - s^2))/(1 - s)
// and, with 1 + sqrt(2 - s^2) = (1 + sqrt 2) - s^2/(sqrt 2 + sqrt(2 - s^2)),
//   h = log1p(-s^2 / ((1 + sqrt 2)(sqrt 2 + sqrt(2 - s^2)))) - log1p(-s).
double step_inverse(double s)
{
    double w = std::sqrt(2 - s * s);
    return std::log1p(-s * s / ((1 + sqrt2) * (sqrt2 + w))) - std::log1p(-s);
}

// M(e): the farthest from the root that the exact Newton value of a point
// whose step is at most e in size lies. N - x* falls on (0, x*), rises on
// (x*, oo) and on (-x*, 0), so its largest size is at an end or at 0.
double newton_reach(double e)
{
    if (!(e < 1))
        return INFINITY;
    double lo = step_inverse(-e);
    double hi = step_inverse(e);
    double m = std::max(newton_off(lo), newton_off(hi));
    if (lo < -root_hi)
        m = std::max(m, newton_off(-root_hi));
    return m;
}

double newton(float x, double diff)
{
    double s = diff + 2.5 * u24 + ulp(x); // |s| first bounded with |s| < 1.5
    double sigma = u24 * (1 + s) * margin + 1e-15;
    double e = diff + sigma + ulp(x) / 2;
    return newton_reach(e) + sigma + ulp(x) / 2;
}

double up(double v)
{
    return std::nextafter(v * (1 + 0x1p-43), INFINITY);
}

} // namespace

double bound(method m, float x, float d, int n, bool bracketed)
{
    switch (m) {
    case method::dichotomy:
        return bracketed ? up(widen(d) + dichotomy_w) : INFINITY;
    case method::iteration:
        return up(iteration(x, widen(d), n));
    case method::newton:
        return up(newton(x, widen(d)));
    }
    unreachable();
}

} // namespace roots
