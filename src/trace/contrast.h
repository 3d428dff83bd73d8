#pragma once

// For comparison only: the three methods in double precision, from the
// same starts and with the same stop test, so that a student sees what
// the float methods cannot reach. They run the program's own loop
// (roots::run) on the equation in double (roots::real_ops<double>); the
// program's own results, in single precision, never come from here.

#include "roots/passes.h"

roots::reached_in<double> solve_double(roots::method m, double lim1, double lim2, double epsil);
