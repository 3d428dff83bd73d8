#pragma once

// The equation e^x - e^(-x) - 2 = 0 in single precision. Every stored real
// is a float; inside one expression the work is done in double and rounded
// to a float when it is stored.

// exp and fabs in single precision: widened to double, computed, rounded.
float fexp(float x);
float ffabs(float x);

// The left side of the equation.
float func(float x);

// Its derivative e^x + e^(-x), kept in double for Newton's step.
double dfunc(float x);

// The step of simple iteration: x = ln(2 + e^(-x)).
float phi(float x);

// The step of Newton's method: x - f(x)/f'(x), the quotient and the
// difference in double.
float newton_step(float x);
