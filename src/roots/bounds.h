#pragma once

// The error bounds proved for the methods' passes (the proofs are in
// docs/verification.md, and the verifier checks this function against the
// true error of every run it makes).

#include "roots/passes.h"

namespace roots {

// A bound on |x - x*| for a run of method m that ended on x with the last
// difference d after n passes; bracketed says whether func had opposite
// signs at the ends of dichotomy's interval. Infinity where none is
// proved: dichotomy without opposite signs, Newton's method with d near 1
// or more, simple iteration from a start far below the root. Worked out
// in double and rounded up, so that it has the same digits on every
// machine and stays a bound.
double bound(method m, float x, float d, int n, bool bracketed);

} // namespace roots
