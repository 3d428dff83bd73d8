#include "trace/plot.h"

#include "trace/svg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

using namespace drawing;

constexpr int width = 800, height = 560;
constexpr double left = 80, right = 545, top = 96, bottom = 510;
// dichotomy's graph ends higher, its intervals stand below it
constexpr double graph_bottom = 300, strip_top = 336;
constexpr int max_rows = 15;
// two passes closer than this on the picture are one to the eye
constexpr double merge = 2;

const look graph{"#1f5fbf", "", mark::none, 2};
const look axis{"black", "", mark::none, 1};
const look grid{"#e0e0e0", "", mark::none, 1};
const look tangent{"#c0392b", "8 4", mark::none, 1.5};
const look drop{"#777777", "2 3", mark::none, 1};
const look diagonal{"#555555", "12 4 3 4", mark::none, 1.5};
const look cobweb{"#c0392b", "5 2", mark::circle, 1.5};
const look approximation{"#c0392b", nullptr, mark::circle};
const look origin_look{"black", nullptr, mark::square};
const look interval{"#909090", "", mark::none, 5};

double f(double x)
{
    return std::exp(x) - std::exp(-x) - 2;
}

double phi_of(double x)
{
    return std::log(2 + std::exp(-x));
}

// The subscript of x: x₀, x₁₂.
std::string x_(int k)
{
    static const char* const digits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string s = "x";
    for (char c : std::to_string(k))
        s += digits[c - '0'];
    return s;
}

// lo..hi widened on both sides, never to nothing.
std::pair<double, double> padded(double lo, double hi, double part = 0.07)
{
    double span = hi - lo;
    if (!(span > 1e-6 * std::max(1.0, std::fabs(hi))))
        span = 1e-3 * std::max(1.0, std::fabs(hi));
    return {lo - part * span, hi + part * span};
}

// The values of g over lo..hi, and 0, widened.
std::pair<double, double> values(double (*g)(double), double lo, double hi)
{
    double ylo = 0, yhi = 0;
    for (int i = 0; i <= 400; ++i) {
        double y = g(lo + (hi - lo) * i / 400);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    return padded(ylo, yhi);
}

// The ticks of a linear axis: the round values in lo..hi.
std::vector<double> ticks(double lo, double hi)
{
    double step = tick_step(lo, hi, 6);
    std::vector<double> v;
    for (double t = std::ceil(lo / step); t * step <= hi; t += 1)
        v.push_back(std::fabs(t) < 0.5 ? 0 : t * step);
    return v;
}

// The grid, the ticks and their values, the frame.
std::string axes(const scale& sx, const scale& sy)
{
    std::string s;
    double x0 = std::min(sx.from, sx.to), x1 = std::max(sx.from, sx.to);
    double y0 = std::min(sy.from, sy.to), y1 = std::max(sy.from, sy.to);
    for (double t : ticks(sx.lo, sx.hi)) {
        double x = at(sx, t);
        s += line(x, y0, x, y1, grid) + line(x, y1, x, y1 + 5, axis);
        s += text(x, y1 + 19, number(t, 6), " text-anchor=\"middle\" class=\"xtick\"");
    }
    for (double t : ticks(sy.lo, sy.hi)) {
        double y = at(sy, t);
        s += line(x0, y, x1, y, grid) + line(x0 - 5, y, x0, y, axis);
        s += text(x0 - 8, y, number(t, 6), " dy=\"4\" text-anchor=\"end\" class=\"ytick\"");
    }
    if (sy.lo < 0 && 0 < sy.hi)
        s += line(x0, at(sy, 0), x1, at(sy, 0), axis);
    s += "<clipPath id=\"inside\"><rect x=\"" + px(x0) + "\" y=\"" + px(y0) + "\" width=\"" + px(x1 - x0)
         + "\" height=\"" + px(y1 - y0) + "\"/></clipPath>\n";
    s += "<rect class=\"frame\" x=\"" + px(x0) + "\" y=\"" + px(y0) + "\" width=\"" + px(x1 - x0) + "\" height=\""
         + px(y1 - y0) + "\" fill=\"none\" stroke=\"black\"/>\n";
    return s;
}

// A function's graph over the x scale, cut at the frame.
std::string plotted(double (*g)(double), const scale& sx, const scale& sy)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 400; ++i) {
        double x = sx.lo + (sx.hi - sx.lo) * i / 400;
        points.push_back({at(sx, x), at(sy, g(x))});
    }
    return polyline(points, graph, " class=\"graph\" clip-path=\"url(#inside)\"");
}

// The title, and the caption: the start, the accuracy and how many of
// the passes the picture shows.
std::string heading(const std::string& title, const std::string& start, float epsil, int shown, int passes)
{
    std::string shows = shown < passes ? "показаны первые " + std::to_string(shown)
                                             + ", дальше приближения сливаются в масштабе графика"
                                       : "показаны все";
    return text(width / 2.0, 30, title, " text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"")
           + text(width / 2.0, 54, start + ", ε = " + scientific(epsil), " text-anchor=\"middle\"")
           + text(width / 2.0, 72, "итераций: " + std::to_string(passes) + ", " + shows,
                  " text-anchor=\"middle\" class=\"caption\"");
}

// The number of the first passes that stand apart on the picture: after
// them every pass is within merge pixels of the one before.
int apart(const std::vector<double>& xs, const scale& sx)
{
    int shown = 0;
    for (std::size_t k = 1; k < xs.size(); ++k)
        if (std::fabs(at(sx, xs[k]) - at(sx, xs[k - 1])) >= merge)
            shown = static_cast<int>(k);
    return std::min(std::max(shown, 1), static_cast<int>(xs.size()) - 1);
}

// A label of a point, unless it would stand on the one before it.
void label(std::string& s, double& last, double x, double y, int k)
{
    if (std::fabs(x - last) < 24)
        return;
    s += text(x, y, x_(k), " text-anchor=\"middle\" font-style=\"italic\"");
    last = x;
}

std::string newton_svg(const std::vector<roots::pass>& passes, float x0, float epsil)
{
    std::vector<double> xs{x0};
    for (const auto& p : passes)
        xs.push_back(p.x);
    auto [xlo, xhi] = padded(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()));
    auto [ylo, yhi] = values(f, xlo, xhi);
    scale sx{xlo, xhi, left, right}, sy{ylo, yhi, bottom, top};
    int shown = apart(xs, sx);

    std::string s = head(width, height, "Метод Ньютона");
    s += heading("Метод Ньютона: касательные к графику f", "x₀ = " + number(x0, 9), epsil, shown,
                 static_cast<int>(passes.size()));
    s += axes(sx, sy) + plotted(f, sx, sy);
    double last = -1e9;
    for (int k = 0; k < shown; ++k) {
        double x = at(sx, xs[k]), y = at(sy, f(xs[k])), y_axis = at(sy, 0);
        s += line(x, y_axis, x, y, drop);
        s += line(x, y, at(sx, xs[k + 1]), y_axis, tangent, " class=\"tangent\"");
        label(s, last, x, f(xs[k]) < 0 ? y_axis - 10 : y_axis + 18, k);
    }
    for (int k = 1; k <= shown; ++k)
        s += marker(at(sx, xs[k]), at(sy, 0), approximation, " class=\"pass\"");
    label(s, last, at(sx, xs[shown]), at(sy, 0) + 18, shown);
    s += marker(at(sx, x0), at(sy, 0), origin_look, " class=\"start\"");
    s += legend(right + 16, top + 12,
                {{graph, "f(x) = eˣ − e⁻ˣ − 2"},
                 {tangent, "касательная в (xₖ, f(xₖ))"},
                 {approximation, "xₖ₊₁: нуль касательной"},
                 {origin_look, "начальное x₀"}});
    return s + tail();
}

std::string iteration_svg(const std::vector<roots::pass>& passes, float x0, float epsil)
{
    std::vector<double> xs{x0};
    for (const auto& p : passes)
        xs.push_back(p.x);
    auto [lo, hi] = padded(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()));
    scale sx{lo, hi, left, right}, sy{lo, hi, bottom, top};
    int shown = apart(xs, sx);

    std::string s = head(width, height, "Метод простых итераций");
    s += heading("Метод простых итераций: xₖ₊₁ = φ(xₖ)", "x₀ = " + number(x0, 9), epsil, shown,
                 static_cast<int>(passes.size()));
    s += axes(sx, sy) + plotted(phi_of, sx, sy);
    s += line(left, bottom, right, top, diagonal);
    // from (x0, x0) up or down to the curve, across to the diagonal, again
    std::vector<std::pair<double, double>> web{{at(sx, xs[0]), at(sy, xs[0])}};
    for (int k = 1; k <= shown; ++k) {
        web.push_back({at(sx, xs[k - 1]), at(sy, xs[k])});
        web.push_back({at(sx, xs[k]), at(sy, xs[k])});
    }
    s += polyline(web, cobweb, " class=\"cobweb\"");
    double last = -1e9;
    for (int k = 0; k <= shown; ++k) {
        double x = at(sx, xs[k]), y = at(sy, xs[k]);
        if (k > 0)
            s += marker(x, y, cobweb, " class=\"pass\"");
        label(s, last, x + 14, y + 18, k);
    }
    s += marker(at(sx, x0), at(sy, x0), origin_look, " class=\"start\"");
    s += legend(right + 16, top + 12,
                {{graph, "y = φ(x) = ln(2 + e⁻ˣ)"},
                 {diagonal, "y = x"},
                 {cobweb, "ход итераций xₖ₊₁ = φ(xₖ)"},
                 {origin_look, "начальное x₀"}});
    return s + tail();
}

std::string dichotomy_svg(const std::vector<roots::pass>& passes, float a, float b, float epsil)
{
    auto [lo, hi] = padded(std::min(a, b), std::max(a, b), 0.05);
    auto [ylo, yhi] = values(f, lo, hi);
    scale sx{lo, hi, left, right}, sy{ylo, yhi, graph_bottom, top};
    // an interval is shown while it is wide enough to see and rows are left
    std::vector<std::pair<double, double>> ends{{a, b}};
    for (const auto& p : passes)
        ends.push_back({p.a, p.b});
    int shown = 1;
    while (shown < static_cast<int>(passes.size()) && shown < max_rows
           && std::fabs(at(sx, ends[shown].second) - at(sx, ends[shown].first)) >= 2 * merge)
        ++shown;

    std::string s = head(width, height, "Метод половинного деления");
    s += heading("Метод половинного деления: вложенные отрезки",
                 "[a, b] = [" + number(a, 9) + "; " + number(b, 9) + "]", epsil, shown,
                 static_cast<int>(passes.size()));
    s += axes(sx, sy) + plotted(f, sx, sy);
    s += marker(at(sx, a), at(sy, f(a)), origin_look, " class=\"start\"");
    s += marker(at(sx, b), at(sy, f(b)), origin_look, " class=\"start\"");
    s += text(left - 8, strip_top - 6, "k", " text-anchor=\"end\" font-style=\"italic\"");
    double row = std::min(22.0, (height - 12 - strip_top) / (shown + 1));
    for (int k = 0; k <= shown; ++k) {
        double y = strip_top + 8 + k * row;
        auto [ak, bk] = ends[k];
        s += text(left - 8, y + 4, std::to_string(k), " text-anchor=\"end\"");
        s += line(at(sx, ak), y, at(sx, bk), y, interval, " class=\"interval\"");
        if (k < shown)
            s += marker(at(sx, passes[k].x), y, approximation, " class=\"pass\"");
    }
    for (int k = 0; k < shown; ++k)
        s += line(at(sx, passes[k].x), at(sy, 0), at(sx, passes[k].x), at(sy, f(passes[k].x)), drop);
    s += legend(right + 16, top + 12,
                {{graph, "f(x) = eˣ − e⁻ˣ − 2"},
                 {origin_look, "концы a, b"},
                 {interval, "[aₖ, bₖ] после k итераций"},
                 {approximation, "середина xₖ₊₁"}});
    return s + tail();
}

} // namespace

std::string method_svg(roots::method m, const std::vector<roots::pass>& passes, float x0_or_a, float b, float epsil)
{
    if (m == roots::method::dichotomy)
        return dichotomy_svg(passes, x0_or_a, b, epsil);
    if (m == roots::method::iteration)
        return iteration_svg(passes, x0_or_a, epsil);
    return newton_svg(passes, x0_or_a, epsil);
}
