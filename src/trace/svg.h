#pragma once

// roots-trace's pictures as self-contained SVG text: the convergence of
// the passes, and the pieces that it and the pictures of the methods
// (plot.h) are drawn with. Every series differs from the others in its
// dash pattern and its marker, not in colour alone, so that a picture
// printed in black and white still tells them apart; the legend stands
// beside the frame, never over a curve.

#include <string>
#include <utility>
#include <vector>

struct curve {
    std::string name; // in the legend, UTF-8
    std::vector<double> error; // of passes 1, 2, ...
};

// The words of the picture: Russian, as roots-trace draws it, or English.
enum class language { russian, english };

// The error of each pass on a logarithmic axis, one line per method; epsil
// is drawn as a line of its own, inside the frame and named, when it is
// positive. The warnings stand under the subtitle, a line each.
std::string svg(const std::string& subtitle, const std::vector<curve>& curves, double epsil,
    language lang = language::russian, const std::vector<std::string>& warnings = {});

namespace drawing {

// A linear map of the values lo..hi onto the pixels from..to (an axis
// drawn upward has to < from).
struct scale {
    double lo, hi, from, to;
};

double at(const scale& s, double v);

enum class mark { none, circle, square, triangle, diamond };

// How a series is drawn: its colour, its dash pattern ("" for a solid
// line, nullptr for no line) and its marker.
struct look {
    const char* colour;
    const char* dash;
    mark shape;
    double width = 2;
};

// The picture's start: size, its title for the viewer, a white page.
std::string head(int width, int height, const std::string& title);
std::string tail();

// s with &, < and > escaped.
std::string escaped(const std::string& s);

// A pixel coordinate, to a hundredth.
std::string px(double v);

std::string text(double x, double y, const std::string& s, const std::string& extra = "");
std::string line(double x1, double y1, double x2, double y2, const look& l, const std::string& extra = "");
std::string polyline(
    const std::vector<std::pair<double, double>>& points, const look& l, const std::string& extra = "");
std::string marker(double x, double y, const look& l, const std::string& extra = "");

// A number as the picture writes it: at most digits significant, the true
// minus sign, and in Russian the decimal comma.
std::string number(double v, int digits, language lang = language::russian);

// 10 to the power d, the exponent raised: 10⁻⁷.
std::string power(int d);

// v to three digits as a person writes an accuracy: 10⁻⁷, 2,5·10⁻³, and
// 0,05, 1, 20 when the power of ten is within two of 1.
std::string scientific(double v, language lang = language::russian);

// Round lengths for the ticks of a linear axis over lo..hi: 1, 2 or 5
// times a power of ten, about count of them.
double tick_step(double lo, double hi, int count);

// The legend: a sample of each look with its name (of two lines where it
// holds a line end), one under another, from (x, y) down; an entry with no
// name is left out.
std::string legend(double x, double y, const std::vector<std::pair<look, std::string>>& entries);

} // namespace drawing
