/*
 * Backs the written proofs with checks on the real float functions. One check confirms that the
 * float root is the nearest one, another that func changes sign exactly there, and
 * dichotomy_worsts builds on both: it works out the proved distance for each accuracy, makes an
 * interval meant to reach it and runs the method on it. The checks only return what they find, so
 * comparing and reporting is left to the caller. The accuracies come from epsils, which is filled
 * during static initialisation, so dichotomy_worsts must not be called from another file's static
 * initialiser.
 */
#include "proofs.h"

#include "floats.h"
#include "roots/root.h"

#include <cmath>

using namespace roots;

// Tests the rounding from two sides: the root must keep clear of the midpoints where rounding
// would switch to a neighbour, and root_f must be nearer to it than either neighbour is.
bool root_rounded()
{
    float below = std::nextafter(root_f, 0.0f), above = std::nextafter(root_f, 2.0f);
    // x* - m for a midpoint m between floats near x*: m - root_hi is exact
    auto from = [](double m) { return std::fabs((m - root_hi) - root_lo); };
    // The cast comes before the sum because a midpoint of two adjacent floats needs one bit more
    // than a float has; in double it is exact. The margin 1e-12 is small beside the half ulp of
    // 2^-25, about 3e-8, that separates root_f from each midpoint.
    return from((static_cast<double>(below) + root_f) / 2) > 1e-12 && from((static_cast<double>(above) + root_f) / 2) > 1e-12
           && std::fabs(off_root(root_f)) < std::fabs(off_root(below))
           && std::fabs(off_root(root_f)) < std::fabs(off_root(above));
}

// The bounds are computed by roots::bound (src/roots/bounds.cpp), which
// roots-trace prints; the record's text of them is here.
const char* const proofs = R"(Every run is checked against its bound, computed by `roots::bound` (`src/roots/bounds.cpp`, the
bound that roots-trace prints) from its own result x, last difference d and passes n (which holds
after any pass). f' = e^x + e^-x, r the root.
fexp(x) is e^x rounded to float: relative error at most 2^-24 (the double exp's own error, below
2^-52, is covered by a relative margin of 1e-6 and an absolute 1e-15; the bounds are worked out in
double, none by a cancelling difference, and rounded up). The stop test compares d, the difference
rounded to float, so the difference itself is at most d (1 + 2^-23).

- Dichotomy: near the root the computed func differs from f by at most E = 2^-23 + 2^-26 (half
  an ulp of e^x in [2, 4) and of e^-x in [1/4, 1/2); the subtraction is exact and rounding keeps
  the sign). f' = 2 cosh x is 2 sqrt 2 at the root, more to the right of it and, its slope
  2 sinh x being at most 2 there, at least 2 sqrt 2 - 2w within w to the left. So beyond
  w = E / (2 sqrt 2) times the margin, 4.74e-8, from the root, |f| >= w (2 sqrt 2 - 2w) > E (the
  margin 1e-6 is far above w / sqrt 2 < 4e-8), and func has the sign of f there. With func of
  opposite signs at the ends, every pass keeps them opposite at a and b (unless func is exactly 0
  at a midpoint, which a run would show as a violation), so the root stays within w of the
  interval, and the result, its last midpoint and now one of its ends, has
  |x - r| <= |b - a| + w <= epsil (1 + 2^-23) + w. Without opposite signs there is no bound.
- Simple iteration: phi(x) = ln(2 + e^-x), phi'(x) = -1/(2e^x + 1), whose size falls as x grows.
  Between x_(n-1) and r it is at most q = 1/(2e^m + 1) with m = min(x_(n-1), ln 2): every
  approximation after the first is above ln 2 (phi > ln 2), where q = 1/5, and for the first pass
  x_0 >= x_1 - |x_1 - x_0|, so m >= min(x_1 - d (1 + 2^-23), ln 2) (q0 = 0.787 for the start -2;
  no bound when q reaches 1, far below the starts a user can give). A pass computes
  x_n = phi(x_(n-1)) + rho, with rho at most half an ulp of x_n plus the rounding of e^-x carried
  through the logarithm (2^-24 q). Then
  |x_n - r| <= q |x_(n-1) - r| + rho <= q (|x_n - x_(n-1)| + |x_n - r|) + rho, so
  |x_n - r| <= (q |x_n - x_(n-1)| + rho) / (1 - q): epsil/4 + 5.2e-8 for a met test after the
  first pass; for epsil 0 it leaves only the correctly rounded root.
- Newton's method: the step s(x) = f/f' = (sinh x - 1)/cosh x rises from -sqrt 2 at x = -r to 1
  at infinity, and lies in (-sqrt 2, -1) below -r; on the rising branch s^-1(s) =
  ln((1 + sqrt(2 - s^2)) / (1 - s)). The computed step is within sigma = 2^-24 (1 + |s|) of it
  (the rounded exponentials in f and f'), and storing x_n adds half an ulp. So the stop test's
  difference bounds |s(x_(n-1))| <= e' = d + sigma + ulp/2, which for e' < 1 puts x_(n-1) in
  [s^-1(-e'), s^-1(e')]; the exact Newton value x - s(x) of any point there lies within M(e') of
  the root (N - r falls on (0, r), rises on (r, oo) and on (-r, 0), so its largest size is at an
  end or at 0), and |x_n - r| <= M(e') + sigma + ulp/2. No bound follows for e' >= 1 ("none").

Dichotomy's worst distance from the float root r_f = 0.881373584 over every accepted interval
whose computed end signs differ, exactly (u = 2^-24, the ulp in [1/2, 1)): the verifier computes
func at every float of [0, 1] and finds it below 0 up to 0.881373525 = r_f - u and above 0 from
r_f on (never 0). A pass keeps func's signs at the ends opposite (a midpoint whose sign differs
from a's becomes b, else it becomes a with its sign), so every interval of the run has one end at
most r_f - u and the other at least r_f, and the result is an end of the last one.
- epsil < u (0, -1, 1e-8): no |b - a| meets it; the passes halve down to [r_f - u, r_f], where the
  midpoint repeats an end: at most 1 ulp.
- u <= epsil <= 0.1: the test is met once the interval is [r_f - u, r_f] at the latest. Then
  d = |b - a| <= epsil, both ends in [1/2, 1), where |b - a| is a multiple of u and exact in float,
  and the result is at most |b - a| from r_f if it is the lower end, |b - a| - u if the upper:
  at most floor(epsil/u) ulps, reached by [r_f - 2k u, r_f] with k = floor(epsil/u), whose first
  midpoint r_f - k u has func < 0 and ends the run.
- epsil = 1: the first pass meets it (|b - a| <= 1/2 after it). Every midpoint is the rounding of
  the middle of an interval with ends at least 0 and at least r_f, so at least r_f/2, 2^23 ulps
  below r_f (halving a float takes 2^23 from its bit pattern), and at most the rounding of
  (r_f - u + 1)/2, fewer ulps above it: at most 2^23, reached by [0, r_f].
The verifier runs each reaching interval below and checks that no run of any set is farther.
)";

bool signs_as_proved(const func_signs& s)
{
    // Both comparisons are strict, so a func of exactly 0 at either float fails the check, as the
    // proof needs a definite sign on each side.
    if (!s.whole) // a sample: the floats on either side of the root only
        return func(std::nextafter(root_f, 0.0f)) < 0 && func(root_f) > 0;
    // The two keys must be neighbours, with root_f the upper one: the sign then changes between
    // one float and the next, leaving no float where it is in doubt.
    return s.between.empty() && s.first_up == key(root_f) && s.last_down == key(root_f) - 1;
}

// Entries are added in the order of epsils, so entry j belongs to accuracy j and callers may index
// the result by it.
std::vector<dichotomy_worst> dichotomy_worsts()
{
    const float u = 1.0f / (1 << 24);
    std::vector<dichotomy_worst> w;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        float e = epsils[j];
        // The interval starts as [0, root_f], and the upper end stays so for every accuracy; only
        // lim1 is moved below. The values are given by position, so they depend on the member
        // order of dichotomy_worst.
        dichotomy_worst d{j, 0, 0, root_f, {}, 0};
        if (e >= 1) {
            // Here lim1 stays 0: the first midpoint is root_f / 2, about 0.44, and halving lowers
            // the exponent by one, which is 2^23 = 8388608 steps in the bit pattern.
            d.ulps = std::int64_t{1} << 23;
        } else {
            // Accuracies below one ulp, 0 and -1 among them, take the fixed 1, which also keeps a
            // negative quotient out of the floor. Dividing by a power of 2 is exact, so the floor
            // is too: 1e-7 / u is about 1.68 and gives 1, 1e-6 / u is about 16.8 and gives 16.
            d.ulps = e < u ? 1 : static_cast<std::int64_t>(std::floor(static_cast<double>(e) / u));
            // Twice the distance, so that the first midpoint falls ulps below root_f. For 1e-6 the
            // interval is 32 ulps wide, its midpoint lies 16 ulps down, and the 16 u left is
            // within the accuracy. Nothing rounds here: even for 0.1 lim1 is about 0.68, still in
            // [1/2, 1), where floats are u apart.
            d.lim1 = root_f - static_cast<float>(2 * d.ulps) * u;
        }
        d.r = solve(method::dichotomy, d.lim1, d.lim2, e);
        // Measured from the run's own result and kept apart from ulps, so that the two can be
        // compared. Keys are consecutive integers, so their difference counts ulps correctly even
        // when x lies below 1/2, where floats are closer together.
        d.r_ulps = std::abs(key(d.r.x) - key(root_f));
        w.push_back(d);
    }
    return w;
}
