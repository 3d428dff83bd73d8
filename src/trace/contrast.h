#pragma once

// For contrast only: the three methods again, in double precision, from
// the same starts and with the same form of stop test, so that a student
// sees what the float methods cannot reach. The program's own results, in
// single precision, never come from here.

#include "roots/passes.h"

struct reached_double {
    double x;
    int n;
    stop how;
};

reached_double solve_double(method m, double lim1, double lim2, double epsil);
