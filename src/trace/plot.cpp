#include "trace/plot.h"

#include "roots/passes.h"
#include "roots/root.h"
#include "trace/svg.h"
#include "trace/texts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

using namespace drawing;

constexpr int width = 800, height = 560;
constexpr double left = 80, right = 545, top = 112, bottom = 510;
// dichotomy's graph ends higher, its intervals stand below it
constexpr double graph_bottom = 300, strip_top = 336;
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
// x*: an open diamond, unlike every pass's and the start's filled marks
const look root_look{"black", nullptr, mark::diamond};
const look root_line{"black", "1 3", mark::none, 1};
// where the inset looks: dashed, larger than a marker, tied to the inset
const look zoom{"#555555", "4 3", mark::none, 1};

// The curves drawn: the equation in double.
constexpr auto f = roots::real_ops<double>::f;
constexpr auto phi_of = roots::real_ops<double>::phi;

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
std::pair<double, double> range_of(double (*g)(double), double lo, double hi)
{
    double ylo = 0, yhi = 0;
    for (int i = 0; i <= 400; ++i) {
        double y = g(lo + (hi - lo) * i / 400);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    return padded(ylo, yhi);
}

// The ticks of a linear axis: about count round values in lo..hi.
std::vector<double> ticks(double lo, double hi, int count)
{
    double step = tick_step(lo, hi, count);
    std::vector<double> v;
    for (double t = std::ceil(lo / step); t * step <= hi; t += 1)
        v.push_back(std::fabs(t) < 0.5 ? 0 : t * step);
    return v;
}

// Where passes are drawn: the picture itself, or its magnified inset
// (whose elements' classes end in "-inset").
struct view {
    scale sx, sy;
    std::string tag;
};

std::string of(const char* name, const view& v)
{
    return " class=\"" + std::string(name) + v.tag + "\"";
}

// The frame of a view, from its scales.
struct box {
    double x0, y0, x1, y1;
};

box frame(const view& v)
{
    return {std::min(v.sx.from, v.sx.to), std::min(v.sy.from, v.sy.to), std::max(v.sx.from, v.sx.to),
        std::max(v.sy.from, v.sy.to)};
}

std::string rect(const box& b, const std::string& extra)
{
    return "<rect x=\"" + px(b.x0) + "\" y=\"" + px(b.y0) + "\" width=\"" + px(b.x1 - b.x0) + "\" height=\""
           + px(b.y1 - b.y0) + "\"" + extra + "/>\n";
}

// The grid, the ticks and their values, the axis y = 0, the frame.
std::string axes(const view& v, int count = 6, const std::string& font = "")
{
    std::string s;
    box b = frame(v);
    for (double t : ticks(v.sx.lo, v.sx.hi, count)) {
        double x = at(v.sx, t);
        s += line(x, b.y0, x, b.y1, grid) + line(x, b.y1, x, b.y1 + 5, axis);
        s += text(x, b.y1 + 17, number(t, 6), " text-anchor=\"middle\"" + font + of("xtick", v));
    }
    for (double t : ticks(v.sy.lo, v.sy.hi, count)) {
        double y = at(v.sy, t);
        s += line(b.x0, y, b.x1, y, grid) + line(b.x0 - 5, y, b.x0, y, axis);
        s += text(b.x0 - 8, y, number(t, 6), " dy=\"4\" text-anchor=\"end\"" + font + of("ytick", v));
    }
    if (v.sy.lo < 0 && 0 < v.sy.hi)
        s += line(b.x0, at(v.sy, 0), b.x1, at(v.sy, 0), axis);
    s += "<clipPath id=\"inside" + v.tag + "\">" + rect(b, "") + "</clipPath>\n";
    return s + rect(b, " fill=\"none\" stroke=\"black\"" + of("frame", v));
}

// What the picture has drawn, point by point in pixels, where an inset
// must not stand.
using ink = std::vector<std::pair<double, double>>;

void inked(ink& i, double x1, double y1, double x2, double y2)
{
    int n = 1 + static_cast<int>(std::hypot(x2 - x1, y2 - y1) / 2);
    for (int k = 0; k <= n; ++k)
        i.push_back({x1 + (x2 - x1) * k / n, y1 + (y2 - y1) * k / n});
}

// A function's graph over the view, cut at its frame.
std::string plotted(double (*g)(double), const view& v, ink* i = nullptr)
{
    std::vector<std::pair<double, double>> points;
    box b = frame(v);
    for (int k = 0; k <= 400; ++k) {
        double x = v.sx.lo + (v.sx.hi - v.sx.lo) * k / 400;
        points.push_back({at(v.sx, x), at(v.sy, g(x))});
        if (i && k > 0) {
            auto [x1, y1] = points[k - 1];
            auto [x2, y2] = points[k];
            if (std::max(y1, y2) >= b.y0 && std::min(y1, y2) <= b.y1)
                inked(*i, x1, std::clamp(y1, b.y0, b.y1), x2, std::clamp(y2, b.y0, b.y1));
        }
    }
    return polyline(points, graph, of("graph", v) + " clip-path=\"url(#inside" + v.tag + ")\"");
}

// The last pass after from that stands apart from the one before it in
// the view (further passes are within merge pixels of each other), or
// from when none does.
int apart(const std::vector<double>& xs, int from, const scale& sx)
{
    int last = from;
    for (std::size_t k = from + 1; k < xs.size(); ++k)
        if (std::fabs(at(sx, xs[k]) - at(sx, xs[k - 1])) >= merge)
            last = static_cast<int>(k);
    return last;
}

// The room an inset's ticks take left of its frame and under it.
constexpr double room_x = 46, room_y = 22;

// The magnified inset of the passes from on: where, on what scales, and
// which of them it shows (to), magnified factor times.
struct inset {
    view v;
    int to = 0;
    double factor = 0;
    std::string svg;
};

// The inset's frame in a corner of the picture's frame, beside nothing
// drawn: the first free of the lower right, the upper left, the lower
// left and the upper right corners. A box of no width when none is free.
box corner(const box& f, const ink& drawn)
{
    constexpr double w = 190, h = 130, margin = 8;
    const box corners[] = {
        {f.x1 - margin - w, f.y1 - margin - room_y - h, f.x1 - margin, f.y1 - margin - room_y},
        {f.x0 + margin + room_x, f.y0 + margin, f.x0 + margin + room_x + w, f.y0 + margin + h},
        {f.x0 + margin + room_x, f.y1 - margin - room_y - h, f.x0 + margin + room_x + w, f.y1 - margin - room_y},
        {f.x1 - margin - w, f.y0 + margin, f.x1 - margin, f.y0 + margin + h},
    };
    for (const box& c : corners) {
        bool free = true;
        for (auto [x, y] : drawn)
            free = free && !(c.x0 - room_x - 4 <= x && x <= c.x1 + 4 && c.y0 - 4 <= y && y <= c.y1 + room_y + 4);
        if (free)
            return c;
    }
    return {0, 0, 0, 0};
}

// The passes from `from` on, magnified: the inset's scales come from
// scales(lo, hi, frame), what it shows from draw(view, from, to). None
// when no corner is free or it would show no pass more.
template <typename Scales, typename Draw>
inset magnified(const std::vector<double>& xs, int from, const view& main, const ink& drawn, Scales scales, Draw draw)
{
    inset in;
    if (from + 1 >= static_cast<int>(xs.size()))
        return in;
    auto [lo, hi] =
        padded(*std::min_element(xs.begin() + from, xs.end()), *std::max_element(xs.begin() + from, xs.end()), 0.12);
    box b = corner(frame(main), drawn);
    if (b.x1 <= b.x0)
        return in;
    in.v = scales(lo, hi, b);
    in.v.tag = "-inset";
    in.to = apart(xs, from, in.v.sx);
    if (in.to <= from)
        return in;
    in.factor = (in.v.sx.to - in.v.sx.from) / (hi - lo) / ((main.sx.to - main.sx.from) / (main.sx.hi - main.sx.lo));
    // where the inset looks, on the picture: at least a few pixels
    double zx0 = at(main.sx, lo), zx1 = at(main.sx, hi);
    double zy0 = at(main.sy, in.v.sy.hi), zy1 = at(main.sy, in.v.sy.lo);
    double cx = (zx0 + zx1) / 2, cy = (zy0 + zy1) / 2, hw = std::max(4.0, (zx1 - zx0) / 2),
           hh = std::max(4.0, (zy1 - zy0) / 2);
    hw = std::max(hw, 9.0), hh = std::max(hh, 9.0);
    box looked{cx - hw, cy - hh, cx + hw, cy + hh};
    box outer{b.x0 - room_x, b.y0 - 4, b.x1 + 4, b.y1 + room_y};
    // the lines from the looked-at box to the inset's nearer corners
    double ox = outer.x0 > looked.x1 ? outer.x0 : outer.x1, lx = outer.x0 > looked.x1 ? looked.x1 : looked.x0;
    in.svg = rect(looked, " fill=\"none\" stroke=\"#555555\" stroke-dasharray=\"4 3\" class=\"zoom\"")
             + line(lx, looked.y0, ox, outer.y0, zoom) + line(lx, looked.y1, ox, outer.y1, zoom)
             + rect(outer, " fill=\"white\" stroke=\"#555555\" stroke-width=\"1.5\" class=\"inset\"")
             + axes(in.v, 4, " font-size=\"10\"") + draw(in.v, from, in.to);
    return in;
}

// The title, the warning under it, and the caption: the start, the
// accuracy and how many of the passes the picture and its inset show.
std::string heading(const std::string& title, const std::string& warning, const std::string& start, float epsil,
    int shown, int passes, const inset& in = {})
{
    std::string shows = "показаны все";
    if (in.to > shown) {
        // the magnification to two digits
        double ten = std::pow(10.0, std::floor(std::log10(in.factor)) - 1);
        double times = std::round(in.factor / ten) * ten;
        shows = "показаны первые " + std::to_string(shown) + ", на вставке (×"
                + (times >= 10 ? std::to_string(std::lround(times)) : number(times, 2)) + ") — с "
                + std::to_string(shown) + "-й по " + std::to_string(in.to) + "-ю";
        if (in.to < passes)
            shows += ", дальше они сливаются";
    } else if (shown < passes) {
        shows = "показаны первые " + std::to_string(shown) + ", дальше приближения сливаются в масштабе графика";
    }
    std::string s = text(width / 2.0, 28, title, " text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");
    if (!warning.empty())
        s += text(width / 2.0, 50, escaped(warning),
            " text-anchor=\"middle\" font-weight=\"bold\" fill=\"#a00000\" class=\"warning\"");
    return s + text(width / 2.0, 72, start + ", ε = " + scientific(epsil), " text-anchor=\"middle\"")
           + text(width / 2.0, 90, "итераций: " + std::to_string(passes) + ", " + shows,
               " text-anchor=\"middle\" class=\"caption\"");
}

// A label of a point, unless it would stand on the one before it.
void label(std::string& s, ink* i, double& last, double x, double y, const std::string& name,
    const std::string& extra = "")
{
    if (std::fabs(x - last) < 24)
        return;
    s += text(x, y, name, " text-anchor=\"middle\" font-style=\"italic\"" + extra);
    if (i)
        inked(*i, x - 8, y - 10, x + 8, y);
    last = x;
}

// x* in the legend, when the view holds it.
std::pair<look, std::string> root_entry(const view& v)
{
    if (v.sx.lo < roots::root_hi && roots::root_hi < v.sx.hi)
        return {root_look, std::string(picture_root)};
    return {{"black", nullptr, mark::none}, ""};
}

// x* at (x*, y) when the view holds it: its mark, and its name beside it.
std::string root_at(const view& v, double y, ink* i = nullptr, double dy = -10)
{
    if (!(v.sx.lo < roots::root_hi && roots::root_hi < v.sx.hi))
        return "";
    double x = at(v.sx, roots::root_hi), py = at(v.sy, y);
    if (i)
        inked(*i, x - 8, py + dy - 10, x + 8, py + dy);
    return marker(x, py, root_look, of("root", v))
           + text(x + 7, py + dy, "x*",
               " font-style=\"italic\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\""
                   + std::string(v.tag.empty() ? "" : " font-size=\"10\""));
}

// x0 and the passes' values, x_k at k.
std::vector<double> values_of(float x0, const std::vector<roots::pass>& passes)
{
    std::vector<double> xs{x0};
    for (const auto& p : passes)
        xs.push_back(p.x);
    return xs;
}

// Newton's tangents from pass from to pass to: each from (x_k, f(x_k))
// down to x_(k+1) on the axis, and the passes there.
std::string tangents(const std::vector<double>& xs, int from, int to, const view& v, ink* i = nullptr)
{
    std::string s;
    double y_axis = at(v.sy, 0);
    for (int k = from; k < to; ++k) {
        double x = at(v.sx, xs[k]), y = at(v.sy, f(xs[k])), next = at(v.sx, xs[k + 1]);
        s += line(x, y_axis, x, y, drop) + line(x, y, next, y_axis, tangent, of("tangent", v));
        if (i)
            inked(*i, x, y, next, y_axis), inked(*i, x, y_axis, x, y);
    }
    for (int k = from + 1; k <= to; ++k)
        s += marker(at(v.sx, xs[k]), y_axis, approximation, of("pass", v));
    return s;
}

std::string newton_svg(const std::vector<roots::pass>& passes, float x0, float epsil, const std::string& warning)
{
    std::vector<double> xs = values_of(x0, passes);
    auto [xlo, xhi] = padded(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()));
    auto [ylo, yhi] = range_of(f, xlo, xhi);
    view v{{xlo, xhi, left, right}, {ylo, yhi, bottom, top}, ""};
    int shown = std::min(std::max(1, apart(xs, 0, v.sx)), static_cast<int>(passes.size()));

    ink drawn;
    std::string s = axes(v) + plotted(f, v, &drawn) + tangents(xs, 0, shown, v, &drawn);
    double last = -1e9, y_axis = at(v.sy, 0);
    // the passes' names on the side of the axis away from the tangents
    auto names = [&](std::string& s, const view& v, int from, int to, ink* i, const std::string& font) {
        double y_axis = at(v.sy, 0);
        for (int k = from; k <= to; ++k)
            label(s, i, last, at(v.sx, xs[k]), k < to && f(xs[k]) < 0 ? y_axis - 10 : y_axis + 18, x_(k), font);
    };
    names(s, v, 0, shown, &drawn, "");
    s += root_at(v, 0, &drawn, -8);
    s += marker(at(v.sx, x0), y_axis, origin_look, " class=\"start\"");
    inset in = magnified(
        xs, shown, v, drawn,
        [](double lo, double hi, const box& b) {
            auto [ylo, yhi] = range_of(f, lo, hi);
            return view{{lo, hi, b.x0, b.x1}, {ylo, yhi, b.y1, b.y0}, ""};
        },
        [&](const view& iv, int from, int to) {
            std::string t = plotted(f, iv) + tangents(xs, from, to, iv);
            last = -1e9;
            names(t, iv, from, to, nullptr, " font-size=\"10\"");
            return t + root_at(iv, 0, nullptr, -6);
        });
    return head(width, height, "Метод Ньютона")
           + heading("Метод Ньютона: касательные к графику f", warning, "x₀ = " + number(x0, 9), epsil, shown,
               static_cast<int>(passes.size()), in)
           + s + in.svg
           + legend(right + 16, top + 12,
               {{graph, "f(x) = eˣ − e⁻ˣ − 2"}, {tangent, "касательная в точке (xₖ, f(xₖ))"},
                   {approximation, "xₖ₊₁ — точка пересечения\nкасательной с осью Ox"},
                   {origin_look, "начальное приближение x₀"}, root_entry(v)})
           + tail();
}

// The cobweb from pass from to pass to: from (x_from, x_from) up or down
// to the curve, across to the diagonal, again.
std::string web(const std::vector<double>& xs, int from, int to, const view& v, ink* i = nullptr)
{
    std::vector<std::pair<double, double>> points{{at(v.sx, xs[from]), at(v.sy, xs[from])}};
    for (int k = from + 1; k <= to; ++k) {
        points.push_back({at(v.sx, xs[k - 1]), at(v.sy, xs[k])});
        points.push_back({at(v.sx, xs[k]), at(v.sy, xs[k])});
    }
    std::string s = polyline(points, cobweb, of("cobweb", v));
    for (std::size_t k = 1; k < points.size(); ++k) {
        if (i)
            inked(*i, points[k - 1].first, points[k - 1].second, points[k].first, points[k].second);
        if (k % 2 == 0)
            s += marker(points[k].first, points[k].second, cobweb, of("pass", v));
    }
    return s;
}

std::string iteration_svg(const std::vector<roots::pass>& passes, float x0, float epsil, const std::string& warning)
{
    std::vector<double> xs = values_of(x0, passes);
    auto [lo, hi] = padded(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()));
    view v{{lo, hi, left, right}, {lo, hi, bottom, top}, ""};
    int shown = std::min(std::max(1, apart(xs, 0, v.sx)), static_cast<int>(passes.size()));

    ink drawn;
    std::string s = axes(v) + plotted(phi_of, v, &drawn) + line(left, bottom, right, top, diagonal);
    inked(drawn, left, bottom, right, top);
    s += web(xs, 0, shown, v, &drawn);
    double last = -1e9;
    for (int k = 0; k <= shown; ++k)
        label(s, &drawn, last, at(v.sx, xs[k]) + 14, at(v.sy, xs[k]) + 18, x_(k));
    s += root_at(v, roots::root_hi, &drawn, -8);
    s += marker(at(v.sx, x0), at(v.sy, x0), origin_look, " class=\"start\"");
    inset in = magnified(
        xs, shown, v, drawn,
        [](double lo, double hi, const box& b) {
            return view{{lo, hi, b.x0, b.x1}, {lo, hi, b.y1, b.y0}, ""};
        },
        [&](const view& iv, int from, int to) {
            box b = frame(iv);
            std::string t = plotted(phi_of, iv) + line(b.x0, b.y1, b.x1, b.y0, diagonal) + web(xs, from, to, iv);
            double last = -1e9;
            for (int k = from; k <= to; ++k)
                label(t, nullptr, last, at(iv.sx, xs[k]) + 12, at(iv.sy, xs[k]) + 14, x_(k), " font-size=\"10\"");
            return t + root_at(iv, roots::root_hi, nullptr, -6);
        });
    return head(width, height, "Метод простых итераций")
           + heading("Метод простых итераций: xₖ₊₁ = φ(xₖ)", warning, "x₀ = " + number(x0, 9), epsil, shown,
               static_cast<int>(passes.size()), in)
           + s + in.svg
           + legend(right + 16, top + 12,
               {{graph, "y = φ(x) = ln(2 + e⁻ˣ)"}, {diagonal, "y = x"}, {cobweb, "ход итераций xₖ₊₁ = φ(xₖ)"},
                   {origin_look, "начальное приближение x₀"}, root_entry(v)})
           + tail();
}

std::string dichotomy_svg(
    const std::vector<roots::pass>& passes, float a, float b, float epsil, const std::string& warning)
{
    auto [lo, hi] = padded(std::min(a, b), std::max(a, b), 0.05);
    auto [ylo, yhi] = range_of(f, lo, hi);
    view v{{lo, hi, left, right}, {ylo, yhi, graph_bottom, top}, ""};
    const scale &sx = v.sx, &sy = v.sy;
    // an interval is shown while it is wide enough to see: each is half the
    // one before and the first at most the plot's width, so at most 7 are
    std::vector<std::pair<double, double>> ends{{a, b}};
    for (const auto& p : passes)
        ends.push_back({p.a, p.b});
    int shown = passes.empty() ? 0 : 1;
    while (shown < static_cast<int>(passes.size())
           && std::fabs(at(sx, ends[shown].second) - at(sx, ends[shown].first)) >= 2 * merge)
        ++shown;

    std::string s = head(width, height, "Метод половинного деления");
    s += heading("Метод половинного деления: вложенные отрезки", warning,
        "[a; b] = [" + number(a, 9) + "; " + number(b, 9) + "]", epsil, shown, static_cast<int>(passes.size()));
    s += axes(v) + plotted(f, v);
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
    // x* on the axis, and its line down through the intervals that hold it
    if (lo < roots::root_hi && roots::root_hi < hi) {
        double x = at(sx, roots::root_hi);
        s += line(x, at(sy, 0), x, strip_top + 8 + shown * row + 8, root_line, " class=\"root-line\"");
        s += root_at(v, 0);
    }
    s += legend(right + 16, top + 12,
        {{graph, "f(x) = eˣ − e⁻ˣ − 2"}, {origin_look, "концы a и b"}, {interval, "[aₖ; bₖ] после k итераций"},
            {approximation, "середина xₖ₊₁"}, root_entry(v)});
    return s + tail();
}

} // namespace

std::string warning(roots::method m, const roots::reached& r, float lim1, float lim2, bool rootless)
{
    std::string s;
    auto add = [&](const std::string& w) { s += (s.empty() ? "" : "; ") + w; };
    if (roots::brackets(m) && rootless)
        add(std::string(picture_rootless));
    else if (r.how != roots::stop::met)
        add(filled(picture_unmet, {{"how", std::string(stop_words[static_cast<int>(r.how)])}}));
    if (!(std::min(lim1, lim2) <= r.x && r.x <= std::max(lim1, lim2)))
        add(filled(picture_outside,
            {{"x", number(r.x, 9)}, {"ab", "[" + number(lim1, 9) + "; " + number(lim2, 9) + "]"}}));
    return s;
}

std::string method_svg(roots::method m, const std::vector<roots::pass>& passes, float x0_or_a, float b, float epsil,
    const std::string& warning)
{
    switch (m) {
    case roots::method::dichotomy:
        return dichotomy_svg(passes, x0_or_a, b, epsil, warning);
    case roots::method::iteration:
        return iteration_svg(passes, x0_or_a, epsil, warning);
    case roots::method::newton:
        return newton_svg(passes, x0_or_a, epsil, warning);
    }
    roots::unreachable();
}
