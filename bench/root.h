#pragma once

// The root, as the verifier measures errors against it.

using ld = long double;

// ln(1 + sqrt 2) in long double (64-bit significand), and the float
// nearest to it. The long double lies 2.7e-8 from the nearest midpoint
// between floats, far beyond its own error, so the rounding is the
// correct one; root_rounded checks that distance.
extern const ld root;
extern const float root_f;
bool root_rounded();
