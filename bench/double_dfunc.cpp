// A fault for the digest test: linked with --wrap=_Z11newton_stepf
// (newton_step(float)), Newton's step takes its derivative e^x + e^(-x)
// from double exponentials instead of the float ones. Its results stay
// within their bounds; only the digests of the results can show it.

#include <cmath>

extern "C" float __wrap__Z11newton_stepf(float x)
{
    float e1 = static_cast<float>(std::exp(static_cast<double>(x)));
    float e2 = static_cast<float>(std::exp(-static_cast<double>(x)));
    double num = static_cast<double>(e1) - e2 - 2;
    double den = std::exp(static_cast<double>(x)) + std::exp(-static_cast<double>(x));
    return static_cast<float>(x - num / den);
}
