#include "roots/equation.h"

#include <cmath>

float fexp(float x)
{
    return static_cast<float>(std::exp(static_cast<double>(x)));
}

float ffabs(float x)
{
    return static_cast<float>(std::fabs(static_cast<double>(x)));
}

float func(float x)
{
    float e1 = fexp(x);
    float e2 = fexp(-x);
    return static_cast<float>(static_cast<double>(e1) - e2 - 2);
}

double dfunc(float x)
{
    float e1 = fexp(x);
    float e2 = fexp(-x);
    return static_cast<double>(e2) + e1;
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

float newton_step(float x)
{
    float e1 = fexp(x);
    float e2 = fexp(-x);
    double num = static_cast<double>(e1) - e2 - 2;
    double den = dfunc(x);
    return static_cast<float>(x - num / den);
}
