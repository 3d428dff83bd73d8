// A wrong bound, for the verifier's own test: linked with
// --wrap=_ZN5roots5boundE6methodffib (roots::bound), simple iteration's
// bound is taken with the contraction q = 0, as if the last difference
// said nothing: half an ulp of the result. The verifier must report it.

#include "roots/bounds.h"

#include <cmath>

extern "C" long double __real__ZN5roots5boundE6methodffib(method m, float x, float d, int n, bool bracketed);

extern "C" long double __wrap__ZN5roots5boundE6methodffib(method m, float x, float d, int n, bool bracketed)
{
    if (m != method::iteration)
        return __real__ZN5roots5boundE6methodffib(m, x, d, n, bracketed);
    float a = std::fabs(x);
    return (static_cast<long double>(std::nextafter(a, INFINITY)) - a) / 2 + 1e-15L;
}
