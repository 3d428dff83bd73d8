#pragma once

// The equation e^x - e^(-x) - 2 = 0 and the three ways the program finds
// its root. Every stored real is single precision; inside one expression
// the work is done in double and rounded to single when it is stored.

// exp and fabs in single precision: widened to double, computed, rounded.
float fexp(float x);
float ffabs(float x);

// The left side of the equation.
float func(float x);

// Its derivative e^x + e^(-x), kept in double for Newton's step.
double dfunc(float x);

// The step of simple iteration: x = ln(2 + e^(-x)).
float phi(float x);

// Writes the result line: the argument, the function there, the passes.
void show_result(float x, float fx, int n);

// Says that the accuracy asked for is beyond single precision; a method
// calls it after its result line when it stopped short of the accuracy.
void show_limit();

// How a method's passes ended: the accuracy was met; the new value
// repeated the one before it (for dichotomy: the midpoint rounded onto an
// end); it came back to the one before that; or the pass cap was reached.
enum class stop { met, repeated, cycle, cap };

// What a method's passes reached: the approximation, the last difference
// its stop test compared with epsil, the passes and how they ended.
struct reached {
    float x;
    float d;
    int n;
    stop how;
};

// The passes of each method alone, printing nothing: dichotomy on
// [lim1, lim2], simple iteration and Newton's method from a start value.
reached dichotomy_passes(float lim1, float lim2, float epsil);
reached iteration_passes(float start, float epsil);
reached newton_passes(float start, float epsil);

// The methods: each one solves on [lim1, lim2] to the accuracy epsil and
// prints its own result line. One that can get no closer stops there and
// reports what it reached, with show_limit.
void dichotomy(float lim1, float lim2, float epsil);
void iteration(float lim1, float lim2, float epsil);
void newton(float lim1, float lim2, float epsil);
