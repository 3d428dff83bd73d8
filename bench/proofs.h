#pragma once

// The proofs behind the record's bounds and dichotomy's exact worst
// figures, and what the verifier confirms of them.

#include "cases.h"
#include "signs.h"

#include <cstdint>
#include <vector>

// Whether roots::root_f is the correct rounding of the root: the long
// double lies far enough from every midpoint between floats.
bool root_rounded();

// The proofs, as the record states them.
extern const char* const proofs;

// What the proof of dichotomy's worst figures rests on: func < 0 at every
// float of [0, 1] below the float root, and > 0 from it on (for signs
// found whole; else only at the floats on either side of the root).
bool signs_as_proved(const func_signs& s);

// Dichotomy's worst distance from the float root over every accepted
// interval at accuracy epsils[j], in ulps, as proved; and an interval
// that reaches it, with what it reaches there.
struct dichotomy_worst {
    std::size_t j;
    std::int64_t ulps;
    float lim1, lim2;
    roots::reached r;
    std::int64_t r_ulps; // the distance of r.x, which must be ulps
};

std::vector<dichotomy_worst> dichotomy_worsts();
