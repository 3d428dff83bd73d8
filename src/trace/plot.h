#pragma once

// The picture of a method's passes, as a course draws it on the board:
// Newton's tangents on the graph of f, the cobweb of simple iteration on
// y = φ(x) and y = x, dichotomy's nested intervals under the graph of f.
// Passes that merge at the graph's scale are left out, and the caption
// says how many the picture shows.

#include "roots/passes.h"

#include <string>
#include <vector>

// What a picture says under its title of how a run on [lim1, lim2] ended,
// as the table says it: an interval with no change of sign (rootless), a
// stop other than epsil met, a result outside the interval. Empty when
// the run met epsil inside it.
std::string warning(roots::method m, const roots::reached& r, float lim1, float lim2, bool rootless);

// The picture as SVG text. passes as the loop's watcher sees them; for
// dichotomy x0_or_a and b are the interval, for the others x0_or_a is the
// start and b is not used; warning (from warning()) under the title.
std::string method_svg(roots::method m, const std::vector<roots::pass>& passes, float x0_or_a, float b, float epsil,
    const std::string& warning = "");
