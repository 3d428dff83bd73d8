#pragma once

// The equation e^x - e^(-x) - 2 = 0 and the three ways the program finds
// its root.
//
// Two libraries: roots_core decides every result (equation.h, the
// arithmetic in single precision; passes.h, the methods and their one
// loop) and prints nothing; report, declared here, prints what a method
// reached: the result line and the note under it.

#include "roots/equation.h"
#include "roots/passes.h"

// Writes the result line: the argument, the function there, the passes.
void show_result(float x, float fx, int n);

// Says that the accuracy asked for is beyond single precision; report
// writes it after the result line when the passes stopped short of it.
void show_limit();

// Prints what a method's passes reached: the result line through
// show_result, and the note when the passes stopped short of epsil.
void show_reached(const roots::reached& r);

// Solves by method m on [lim1, lim2] to the accuracy epsil and prints
// what it reached, as show_reached does.
void report(roots::method m, float lim1, float lim2, float epsil);

// The methods, each by its name: report(method::dichotomy, ...) and so on.
void dichotomy(float lim1, float lim2, float epsil);
void iteration(float lim1, float lim2, float epsil);
void newton(float lim1, float lim2, float epsil);
