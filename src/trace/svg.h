#pragma once

// The picture of the convergence: the error of each pass on a logarithmic
// axis, one line per method, in one self-contained SVG file.

#include <string>
#include <vector>

struct curve {
    std::string name;          // in the legend, UTF-8
    std::vector<double> error; // of passes 1, 2, ...
};

// The picture as SVG text; epsil is drawn as a dashed line when it is
// positive.
std::string svg(const std::string& subtitle, const std::vector<curve>& curves, double epsil);
