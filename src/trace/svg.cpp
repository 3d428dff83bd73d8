/*
 * Builds an SVG picture of convergence as one string: error against pass number, with a
 * logarithmic error axis. The helpers in drawing keep no state: each drawing helper returns a
 * piece of markup, and svg() joins the pieces between head() and tail(). svg() first finds the
 * range of the errors and epsil, widens it to whole decades and fixes two scales from it. From
 * then on at() turns values into picture units and px() writes those units as text. SVG paints in
 * document order, so the grid comes before the frame, the accuracy line and the curves.
 */
#include "trace/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace drawing {

// Linear map of lo..hi onto from..to. It needs hi != lo, which svg() ensures for both its axes.
// from may exceed to: the y scale runs from bottom to top because SVG's y grows downwards.
double at(const scale& s, double v)
{
    return s.from + (v - s.lo) / (s.hi - s.lo) * (s.to - s.from);
}

// Opens the svg element, which tail() has to close. The title is escaped here, so callers pass it
// plain; the white rectangle comes first and lies under all that follows.
std::string head(int width, int height, const std::string& title)
{
    std::string w = std::to_string(width), h = std::to_string(height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
           + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h
           + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n<title>" + escaped(title)
           + "</title>\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"white\"/>\n";
}

std::string tail()
{
    return "</svg>\n";
}

// For text between tags: quotes pass through unchanged, so the result is not meant for a quoted
// attribute. Going byte by byte keeps UTF-8 whole, as the bytes of its longer sequences are never
// ASCII.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string px(double v)
{
    // two decimals, as %.2f gives them but for a rare last digit at a
    // tie, at a fraction of printf's cost: a picture has thousands of
    // coordinates, and they decide how fast roots-trace draws
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
        return std::string(buf, r.ptr);
    }
    // Below 1e15 the product stays under 1e17, well inside long long. -3.456 gives c = -346 and
    // "-3.46"; -0.001 rounds to c = 0 and so loses its minus.
    long long c = std::llround(v * 100);
    std::string s = c < 0 ? "-" : "";
    unsigned long long a = c < 0 ? 0ULL - static_cast<unsigned long long>(c) : static_cast<unsigned long long>(c);
    s += std::to_string(a / 100);
    s += '.';
    // The two decimals are taken digit by digit to keep a leading zero: a = 5 gives "0.05".
    s += static_cast<char>('0' + a / 10 % 10);
    s += static_cast<char>('0' + a % 10);
    return s;
}

// s goes in as markup, so the caller escapes whatever may hold & or <. extra holds further
// attributes and has to begin with a space.
std::string text(double x, double y, const std::string& s, const std::string& extra)
{
    return "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\"" + extra + ">" + s + "</text>\n";
}

namespace {

    // The stroke of a look: its colour, width and dashes.
    std::string stroke(const look& l)
    {
        std::string s = "stroke=\"" + std::string(l.colour) + "\" stroke-width=\"" + px(l.width) + "\"";
        // A null dash and an empty one both give a solid line here; legend() tells them apart.
        if (l.dash && *l.dash)
            s += " stroke-dasharray=\"" + std::string(l.dash) + "\"";
        return s;
    }

    // Unicode's raised digits and minus.
    std::string raised(int d)
    {
        static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
        std::string s = d < 0 ? "⁻" : "";
        for (char c : std::to_string(std::abs(d)))
            s += digits[c - '0'];
        return s;
    }

    // printf's digits as the picture writes them: the minus sign, the comma.
    std::string typeset(const std::string& s, language lang)
    {
        std::string out;
        for (char c : s) {
            if (c == '-')
                out += "−";
            else if (c == '.' && lang == language::russian)
                out += ',';
            else
                out += c;
        }
        return out;
    }

} // namespace

std::string line(double x1, double y1, double x2, double y2, const look& l, const std::string& extra)
{
    return "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\" " + stroke(l)
           + extra + "/>\n";
}

// An empty list gives an empty points attribute, which draws nothing.
std::string polyline(const std::vector<std::pair<double, double>>& points, const look& l, const std::string& extra)
{
    std::string p;
    for (auto [x, y] : points) {
        if (!p.empty())
            p += ' ';
        p += px(x);
        p += ',';
        p += px(y);
    }
    return "<polyline fill=\"none\" stroke-linejoin=\"round\" " + stroke(l) + extra + " points=\"" + p + "\"/>\n";
}

// Circle and square are filled with the look's colour and edged in white, triangle and diamond are
// white and edged in the colour. (x, y) is the point marked, and a look with mark::none gives an
// empty string.
std::string marker(double x, double y, const look& l, const std::string& extra)
{
    std::string fill = " fill=\"" + std::string(l.colour) + "\" stroke=\"white\" stroke-width=\"1\"" + extra;
    double r = 4;
    switch (l.shape) {
    case mark::circle:
        return "<circle cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(r) + "\"" + fill + "/>\n";
    case mark::square:
        return "<rect x=\"" + px(x - r) + "\" y=\"" + px(y - r) + "\" width=\"" + px(2 * r) + "\" height=\"" + px(2 * r)
               + "\"" + fill + "/>\n";
    case mark::triangle:
        return "<polygon points=\"" + px(x) + "," + px(y - 1.3 * r) + " " + px(x - 1.2 * r) + "," + px(y + 0.8 * r)
               + " " + px(x + 1.2 * r) + "," + px(y + 0.8 * r) + "\" fill=\"white\" stroke=\"" + l.colour
               + "\" stroke-width=\"1.5\"" + extra + "/>\n";
    case mark::diamond:
        return "<polygon points=\"" + px(x) + "," + px(y - 1.4 * r) + " " + px(x + r) + "," + px(y) + " " + px(x) + ","
               + px(y + 1.4 * r) + " " + px(x - r) + "," + px(y) + "\" fill=\"white\" stroke=\"" + l.colour
               + "\" stroke-width=\"1.5\"" + extra + "/>\n";
    default:
        return "";
    }
}

namespace {

// printf's digits, "%g" or "%e", as the picture writes them: 0,25,
// 2,5·10⁻³, 10⁻⁷.
std::string written(const std::string& s, language lang)
{
    // "2.50e-03" splits into "2.50" and -3; trailing zeros go, then a bare point, giving 2,5·10⁻³
    // in Russian. Without an exponent the digits are only typeset.
    std::size_t e = s.find('e');
    if (e == std::string::npos)
        return typeset(s, lang);
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    // A mantissa of 1 is dropped and -1 leaves just its minus: "1.00e-07" becomes 10⁻⁷.
    std::string times = mantissa == "1" ? "" : mantissa == "-1" ? "−" : typeset(mantissa, lang) + "·";
    return times + power(std::atoi(s.c_str() + e + 1));
}

// format has to take a precision through * and then a double, as "%.*g" does.
std::string printed(const char* format, int digits, double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, format, digits, v);
    return buf;
}

} // namespace

std::string number(double v, int digits, language lang)
{
    // The test also catches negative zero, which printf would write as "-0".
    return v == 0 ? "0" : written(printed("%.*g", digits, v), lang);
}

std::string power(int d)
{
    return "10" + raised(d);
}

std::string scientific(double v, language lang)
{
    // The exponent is read after rounding: 0.0009996 prints as "1.00e-03" and so becomes 10⁻³.
    // Exponents from -2 to 2 go to number() instead, so 0.05 stays 0,05.
    std::string s = printed("%.*e", 2, v);
    if (v == 0 || std::abs(std::atoi(s.c_str() + s.find('e') + 1)) < 3)
        return number(v, 3, lang);
    return written(s, lang);
}

// The least of 1, 2, 5 or 10 times a power of ten that is not below (hi - lo) / count, so about
// count steps at most span the range. For 0..7 and count 5, raw is 1.4 and the step 2. Needs hi >
// lo and count > 0.
double tick_step(double lo, double hi, int count)
{
    double raw = (hi - lo) / count;
    double ten = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * ten >= raw)
            return f * ten;
    return 10 * ten;
}

std::string legend(double x, double y, const std::vector<std::pair<look, std::string>>& entries)
{
    std::string s;
    // y moves down with each row. An entry without a name takes no row, so those after it close
    // up.
    for (const auto& [l, name] : entries) {
        if (name.empty())
            continue;
        // Only a null dash leaves out the sample line; an empty one means solid and is drawn.
        if (l.dash)
            s += line(x, y, x + 36, y, l);
        s += marker(x + 18, y, l);
        // a name of two lines has its second under the first
        std::size_t cut = name.find('\n');
        s += text(x + 44, y + 4, escaped(name.substr(0, cut)), " font-size=\"12\" class=\"legend\"");
        if (cut != std::string::npos) {
            y += 16;
            s += text(x + 44, y + 4, escaped(name.substr(cut + 1)), " font-size=\"12\" class=\"legend\"");
        }
        y += 22;
    }
    return s;
}

} // namespace drawing

namespace {

using namespace drawing;

constexpr int width = 800, height = 500;
// The space right of 530 is the legend's, whose names start at 590.
constexpr double left = 90, right = 530, bottom = height - 60;

// The methods' lines, and the accuracy's.
const look looks[] = {
    {"#1f5fbf", "", mark::circle},
    {"#c0392b", "9 4", mark::square},
    {"#1e8449", "2 3", mark::triangle},
};
const look accuracy{"#555555", "14 4 3 4", mark::none, 1.5};

// The fixed texts of one language. They reach text() unescaped, so they must hold no & or <.
struct words {
    const char* title;
    const char* passes;
    const char* error;
};

const words russian_words{"Сходимость к корню уравнения eˣ − e⁻ˣ − 2 = 0 в одинарной точности", "номер итерации k",
    "погрешность |xₖ − x*|, x* = ln(1 + √2)"};
const words english_words{
    "Convergence to the root of eˣ − e⁻ˣ − 2 = 0 in single precision", "pass k", "error |xₖ − x*|, x* = ln(1 + √2)"};

} // namespace

std::string svg(const std::string& subtitle, const std::vector<curve>& curves, double epsil, language lang,
    const std::vector<std::string>& warnings)
{
    // Each warning moves the frame down by its own 18 units: two of them stand at 68 and 86, and
    // the frame starts at 106.
    const double top = 70 + 18 * static_cast<double>(warnings.size());
    const words& w = lang == language::russian ? russian_words : english_words;
    // the range: whole decades around every error, and epsil (an error of
    // 0 has no place on a logarithmic axis, and is left out)
    double lo = 0, hi = 0;
    // At least 2, so that the x scale, which starts at 1, never has zero length.
    std::size_t passes = 2;
    // lo = 0 means that nothing has been taken yet. The negated test turns away NaN as well as
    // zero and negatives.
    auto take = [&](double e) {
        if (!(e > 0))
            return;
        lo = lo > 0 ? std::min(lo, e) : e;
        hi = std::max(hi, e);
    };
    for (const auto& c : curves) {
        passes = std::max(passes, c.error.size());
        for (double e : c.error)
            take(e);
    }
    if (epsil > 0)
        take(epsil);
    if (!(lo > 0))
        lo = hi = 1;
    // Errors from 3e-8 to 0.4 give decades -8 to 0. When both ends fall on one power of ten, the
    // range is widened by a decade, or the y scale would divide by zero.
    int d_lo = static_cast<int>(std::floor(std::log10(lo)));
    int d_hi = static_cast<int>(std::ceil(std::log10(hi)));
    if (d_hi <= d_lo)
        d_hi = d_lo + 1;
    // epsil inside the frame, never on its edge
    if (epsil > 0) {
        // With d_lo = -7, an epsil of 1e-7 lies on the bottom edge, so the range grows to -8.
        double de = std::log10(epsil);
        if (de < d_lo + 0.15)
            --d_lo;
        if (de > d_hi - 0.15)
            ++d_hi;
    }
    int n_max = static_cast<int>(passes);
    scale sx{1, static_cast<double>(n_max), left, right};
    scale sy{static_cast<double>(d_lo), static_cast<double>(d_hi), bottom, top};
    auto y_of = [&](double e) { return at(sy, std::log10(e)); };

    std::string s = head(width, height, lang == language::russian ? "Сходимость методов" : "Convergence");
    s += text(width / 2.0, 28, w.title, " text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");
    s += text(width / 2.0, 50, escaped(subtitle), " text-anchor=\"middle\"");
    for (std::size_t i = 0; i < warnings.size(); ++i)
        s += text(width / 2.0, 68 + 18 * static_cast<double>(i), escaped(warnings[i]),
            " text-anchor=\"middle\" font-weight=\"bold\" fill=\"#a00000\" class=\"warning\"");

    // decades on the y axis, passes on the x axis
    const look grid{"#dddddd", "", mark::none, 1};
    const look tick{"black", "", mark::none, 1};
    // Rounded up so that at most 11 decades are labelled: 12 decades give 2, a label on every
    // other one. Grid lines are still drawn for each decade.
    int every = (d_hi - d_lo + 9) / 10;
    for (int d = d_lo; d <= d_hi; ++d) {
        double y = at(sy, d);
        s += line(left, y, right, y, grid);
        if ((d - d_lo) % every == 0)
            s += line(left - 5, y, left, y, tick)
                 + text(left - 8, y, power(d), " dy=\"4\" text-anchor=\"end\" class=\"ytick\"");
    }
    // Rounded up likewise, for at most 12 labels: 30 passes give a step of 3, labelled 1, 4, ...
    // 28.
    int step = std::max(1, (n_max + 11) / 12);
    for (int k = 1; k <= n_max; k += step) {
        double x = at(sx, k);
        s += line(x, bottom, x, bottom + 5, tick);
        s += text(x, bottom + 20, std::to_string(k), " text-anchor=\"middle\" class=\"xtick\"");
    }
    s += "<rect class=\"frame\" x=\"" + px(left) + "\" y=\"" + px(top) + "\" width=\"" + px(right - left)
         + "\" height=\"" + px(bottom - top) + "\" fill=\"none\" stroke=\"black\"/>\n";
    s += text((left + right) / 2, height - 18, w.passes, " text-anchor=\"middle\"");
    // The rotation's centre is the text's own anchor, so the label turns in place and stays
    // centred on the frame's height.
    s += text(24, (top + bottom) / 2, w.error,
        " text-anchor=\"middle\" transform=\"rotate(-90 24 " + px((top + bottom) / 2) + ")\"");

    std::vector<std::pair<look, std::string>> entries;
    if (epsil > 0) {
        double y = y_of(epsil);
        s += line(left, y, right, y, accuracy, " class=\"epsil\"");
        // The white stroke is painted under the letters, a halo that keeps them readable over the
        // grid.
        s += text(right - 6, y - 5, "ε = " + scientific(epsil, lang),
            " text-anchor=\"end\" font-size=\"12\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\""
            " class=\"epsil-label\"");
        entries.push_back({accuracy, "ε = " + scientific(epsil, lang)});
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const look& l = looks[i % 3];
        std::vector<std::pair<double, double>> points;
        // Index 0 is pass 1. An error of zero has no logarithm and is skipped, so the line joins
        // its neighbours directly.
        for (std::size_t k = 0; k < curves[i].error.size(); ++k)
            if (curves[i].error[k] > 0)
                points.push_back({at(sx, static_cast<double>(k + 1)), y_of(curves[i].error[k])});
        // The markers follow the line within the group, so they are painted over it.
        s += "<g>\n" + polyline(points, l, " class=\"series\"");
        for (auto [x, y] : points)
            s += marker(x, y, l);
        s += "</g>\n";
        entries.push_back({l, curves[i].name});
    }
    s += legend(right + 16, top + 12, entries);
    return s + tail();
}
