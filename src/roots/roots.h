#pragma once

// The equation e^x - e^(-x) - 2 = 0 and the three ways the program finds
// its root. Every stored real is single precision; inside one expression
// the work is done in double and rounded to single when it is stored.
//
// passes.h holds the arithmetic: the equation, the methods as data and
// their passes. This header adds what the program prints.

#include "roots/passes.h"

// Writes the result line: the argument, the function there, the passes.
void show_result(float x, float fx, int n);

// Says that the accuracy asked for is beyond single precision; a method
// calls it after its result line when it stopped short of the accuracy.
void show_limit();

// Solves by method m on [lim1, lim2] to the accuracy epsil and prints the
// result line, and the note when the passes stopped short of epsil.
void report(method m, float lim1, float lim2, float epsil);

// The methods, each by its name: report(method::dichotomy, ...) and so on.
void dichotomy(float lim1, float lim2, float epsil);
void iteration(float lim1, float lim2, float epsil);
void newton(float lim1, float lim2, float epsil);
