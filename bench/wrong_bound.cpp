// A wrong bound, for the verifier's own test: linked with
// --wrap=_ZN5roots5boundENS_6methodEffib (roots::bound), simple iteration's
// bound is taken with the contraction q = 0, as if the last difference
// said nothing: half an ulp of the result. The verifier must report it.

#include "roots/bounds.h"

#include <cmath>

extern "C" double __real__ZN5roots5boundENS_6methodEffib(roots::method m, float x, float d, int n, bool bracketed);

extern "C" double __wrap__ZN5roots5boundENS_6methodEffib(roots::method m, float x, float d, int n, bool bracketed)
{
    if (m != roots::method::iteration)
        return __real__ZN5roots5boundENS_6methodEffib(m, x, d, n, bracketed);
    float a = std::fabs(x);
    return (static_cast<double>(std::nextafter(a, INFINITY)) - a) / 2 + 1e-15;
}
