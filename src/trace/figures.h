#pragma once

// The pictures of a case as roots-trace draws them: the convergence of
// one method or of the three (--svg), and the picture of one method's
// passes (--plot). The page draws the same ones.

#include "trace/rows.h"

#include <string>
#include <vector>

// The errors of the runs, one curve a method; titled for one method, or
// for the three when compare.
std::string convergence_picture(const input& in, const std::vector<run_of>& runs, bool compare);

// The picture of the run's own passes.
std::string method_picture(const input& in, const run_of& run);
