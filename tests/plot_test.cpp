// The pictures read back as a viewer reads them: the axes' transform is
// recovered from the ticks' values and places, every drawn point is mapped
// back through it and must give the passes' own values, inside the frame,
// with the larger values up and to the right. Each kind is also rendered.

#include "child.h"
#include "roots/names.h"
#include "roots/passes.h"
#include "roots/root.h"
#include "scratch.h"
#include "trace/plot.h"
#include "trace/svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace roots;

struct element {
    std::string name;
    std::map<std::string, std::string> attr;
    std::string text; // up to the next tag
};

// Every element of the SVG, in order.
std::vector<element> elements(const std::string& svg)
{
    std::vector<element> out;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        if (svg[at + 1] == '/' || svg[at + 1] == '?')
            continue;
        std::size_t end = svg.find('>', at);
        std::string tag = svg.substr(at + 1, end - at - 1);
        element e;
        std::size_t i = tag.find_first_of(" /");
        e.name = tag.substr(0, i);
        while (i != std::string::npos && (i = tag.find('=', i)) != std::string::npos) {
            std::size_t k = tag.rfind(' ', i) + 1;
            std::size_t v = tag.find('"', i + 2);
            e.attr[tag.substr(k, i - k)] = tag.substr(i + 2, v - i - 2);
            i = v + 1;
        }
        e.text = svg.substr(end + 1, svg.find('<', end) - end - 1);
        out.push_back(e);
    }
    return out;
}

double attr(const element& e, const char* name)
{
    auto it = e.attr.find(name);
    if (it == e.attr.end())
        ADD_FAILURE() << "<" << e.name << "> has no " << name;
    return it == e.attr.end() ? NAN : std::strtod(it->second.c_str(), nullptr);
}

// A number as the pictures print it: −1,5, 2·10⁻⁵, 10⁻⁷.
double value(std::string s)
{
    auto swap = [&](const std::string& from, const std::string& to) {
        for (std::size_t i; (i = s.find(from)) != std::string::npos;)
            s.replace(i, from.size(), to);
    };
    if (s.rfind("10", 0) == 0 && s.size() > 2)
        s = "1·" + s;
    swap("·10", "e");
    const char* raised[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    for (int d = 0; d < 10; ++d)
        swap(raised[d], std::string(1, static_cast<char>('0' + d)));
    swap("⁻", "-");
    swap("−", "-");
    swap(",", ".");
    char* end;
    double v = std::strtod(s.c_str(), &end);
    EXPECT_EQ(*end, '\0') << "a tick reads " << s;
    return v;
}

// An axis as its ticks give it: pixel = p0 + (v - v0) * k.
struct axis {
    double v0, p0, k;
    double value(double pixel) const { return v0 + (pixel - p0) / k; }
};

// The axis from the ticks of one class; y axes grow upward (the pixel
// falls as the value rises), x axes to the right. A logarithmic axis
// gives the logarithm.
axis axis_of(const std::vector<element>& es, const std::string& cls, const char* coordinate, bool logarithmic = false)
{
    std::vector<std::pair<double, double>> t; // value, pixel
    for (const auto& e : es)
        if (e.name == "text" && e.attr.count("class") && e.attr.at("class") == cls)
            t.push_back({logarithmic ? std::log10(value(e.text)) : value(e.text), attr(e, coordinate)});
    EXPECT_GE(t.size(), 2u) << cls;
    if (t.size() < 2)
        return {0, 0, 1};
    axis a{
        t.front().first, t.front().second, (t.back().second - t.front().second) / (t.back().first - t.front().first)};
    bool up = std::string(coordinate) == "y";
    EXPECT_TRUE(up ? a.k < 0 : a.k > 0) << cls << ": the values grow " << (up ? "downward" : "to the left");
    for (auto [v, p] : t)
        EXPECT_NEAR(a.value(p), v, 0.02 / std::fabs(a.k)) << cls << " " << v << " stands off its axis";
    return a;
}

struct frame {
    double x0, y0, x1, y1;
    bool holds(double x, double y) const { return x0 - 0.5 <= x && x <= x1 + 0.5 && y0 - 0.5 <= y && y <= y1 + 0.5; }
};

frame frame_of(const std::vector<element>& es, const std::string& cls = "frame")
{
    for (const auto& e : es)
        if (e.attr.count("class") && e.attr.at("class") == cls)
            return {attr(e, "x"), attr(e, "y"), attr(e, "x") + attr(e, "width"), attr(e, "y") + attr(e, "height")};
    ADD_FAILURE() << "no frame";
    return {};
}

std::vector<element> of_class(const std::vector<element>& es, const std::string& cls)
{
    std::vector<element> out;
    for (const auto& e : es)
        if (e.attr.count("class") && e.attr.at("class") == cls)
            out.push_back(e);
    return out;
}

std::vector<std::pair<double, double>> points(const element& e)
{
    std::vector<std::pair<double, double>> out;
    std::istringstream in(e.attr.at("points"));
    double x, y;
    char comma;
    while (in >> x >> comma >> y)
        out.push_back({x, y});
    return out;
}

// The picture read back: its axes, its frame, its elements; or those of
// its inset, whose classes end in "-inset".
struct reading {
    std::vector<element> es;
    axis x, y;
    frame box;
};

reading read(const std::string& svg, const std::string& tag = "", bool logarithmic = false)
{
    auto es = elements(svg);
    reading r{
        es, axis_of(es, "xtick" + tag, "x"), axis_of(es, "ytick" + tag, "y", logarithmic), frame_of(es, "frame" + tag)};
    // the legend beside the frame, never over what it draws
    auto legend = tag.empty() ? of_class(es, "legend") : std::vector<element>{};
    EXPECT_EQ(legend.empty(), !tag.empty());
    for (const auto& e : legend)
        EXPECT_GT(attr(e, "x"), r.box.x1) << e.text;
    // its entries one under another, each a line of its own: a third of
    // the text's size at least between them
    for (std::size_t i = 1; i < legend.size(); ++i)
        EXPECT_GE(attr(legend[i], "y") - attr(legend[i - 1], "y"), attr(legend[i], "font-size") * 4 / 3)
            << legend[i - 1].text << " and " << legend[i].text << " overlap";
    return r;
}

std::vector<pass> passes_of(method m, float lim1, float lim2, float epsil)
{
    std::vector<pass> ps;
    solve(m, lim1, lim2, epsil, [&](const pass& p) { ps.push_back(p); });
    return ps;
}

struct input {
    float lim1, lim2, epsil;
};

// [0, 1] as the README shows it; a narrow interval; one given backwards;
// no accuracy at all (Newton's cycle); an interval of one sign.
const input inputs[] = {{0, 1, 1e-7f}, {0.8f, 0.9f, 1e-3f}, {1, 0.25f, 1e-5f}, {0, 1, 0}, {0.9f, 1, 1e-4f}};

std::string where(const input& in)
{
    std::ostringstream s;
    s << "[" << in.lim1 << ", " << in.lim2 << "], epsil = " << in.epsil;
    return s.str();
}

// The convergence picture: each line's points are its passes' errors, at
// their passes, inside the frame; the accuracy's line stands at epsil.
TEST(convergence_picture, points_map_back_to_the_errors_of_the_passes)
{
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        std::vector<curve> curves;
        for (const auto& m : methods) {
            curve c{std::string(m.name), {}};
            for (const auto& p : passes_of(m.m, in.lim1, in.lim2, in.epsil))
                c.error.push_back(std::fabs(off_root(p.x)));
            curves.push_back(c);
        }
        auto r = read(svg("", curves, in.epsil), "", true);
        auto lines = of_class(r.es, "series");
        ASSERT_EQ(lines.size(), curves.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            auto ps = points(lines[i]);
            ASSERT_EQ(ps.size(), curves[i].error.size()) << curves[i].name;
            for (std::size_t k = 0; k < ps.size(); ++k) {
                auto [x, y] = ps[k];
                EXPECT_TRUE(r.box.holds(x, y)) << curves[i].name << ", pass " << k + 1 << " outside the frame";
                EXPECT_NEAR(r.x.value(x), k + 1.0, 0.01) << curves[i].name;
                EXPECT_NEAR(r.y.value(y), std::log10(curves[i].error[k]), 0.01) << curves[i].name << ", pass " << k + 1;
            }
        }
        auto e = of_class(r.es, "epsil");
        ASSERT_EQ(e.size(), in.epsil > 0 ? 1u : 0u);
        if (in.epsil > 0) {
            EXPECT_NEAR(r.y.value(attr(e[0], "y1")), std::log10(in.epsil), 0.01);
        }
    }
}

// ε that is a whole decade at the foot of the errors (dichotomy on
// [0; 0,5] at 10⁻³) or at their top: its line inside the frame, not on
// its edge, and named beside it.
TEST(convergence_picture, the_accuracy_s_line_stands_inside_the_frame_with_its_name)
{
    for (auto [errors, epsil] : {std::pair{std::vector<double>{0.6, 0.4, 0.38}, 1e-3},
             std::pair{std::vector<double>{1e-3, 1e-5}, 1.0}, std::pair{std::vector<double>{0.1, 1e-3}, 1e-2}}) {
        SCOPED_TRACE(epsil);
        auto r = read(svg("", {{"дихотомия", errors}}, epsil), "", true);
        auto e = of_class(r.es, "epsil");
        ASSERT_EQ(e.size(), 1u);
        double y = attr(e[0], "y1");
        EXPECT_GT(y, r.box.y0 + 5);
        EXPECT_LT(y, r.box.y1 - 5);
        auto name = of_class(r.es, "epsil-label");
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(name[0].text, "ε = " + drawing::scientific(epsil));
        EXPECT_NEAR(attr(name[0], "y"), y, 10);
        EXPECT_TRUE(r.box.holds(attr(name[0], "x"), attr(name[0], "y")));
    }
}

// The labels with true raised and lowered signs, as a course writes them.
TEST(convergence_picture, writes_exponents_and_indices_raised_and_lowered)
{
    std::string s = svg("", {{"Ньютон", {0.1, 1e-3}}}, 1e-7f);
    for (const char* want : {"eˣ − e⁻ˣ − 2 = 0", "|xₖ − x*|", "ε = 10⁻⁷", ">10⁻³<"})
        EXPECT_NE(s.find(want), std::string::npos) << want;
    for (const char* not_there : {"e^x", "x_k", "epsil =", "1e-07"})
        EXPECT_EQ(s.find(not_there), std::string::npos) << not_there;
    EXPECT_NE(svg("", {{"Newton", {0.1}}}, 2.5e-3, language::english).find("ε = 2.5·10⁻³"), std::string::npos);
    EXPECT_NE(svg("", {{"Ньютон", {0.1}}}, 2.5e-3).find("ε = 2,5·10⁻³"), std::string::npos);
}

// How many passes the picture shows, from its caption, and the last its
// inset shows (0 without one).
std::pair<int, int> shown(const reading& r, int passes)
{
    auto c = of_class(r.es, "caption");
    EXPECT_EQ(c.size(), 1u);
    std::string t = c.empty() ? "" : c[0].text;
    EXPECT_NE(t.find("итераций: " + std::to_string(passes) + ","), std::string::npos) << t;
    auto after = [&](const char* word) {
        std::size_t at = t.find(word);
        return at == std::string::npos ? 0 : std::atoi(t.c_str() + at + std::strlen(word));
    };
    int n = t.find("показаны все") != std::string::npos ? passes : after("первые ");
    int to = after(" по ");
    if (to) {
        EXPECT_NE(t.find("— с " + std::to_string(n) + "-й по "), std::string::npos) << t;
    }
    // passes merge only where some are left out
    EXPECT_EQ(t.find("сливаются") != std::string::npos, (to ? to : n) < passes) << t;
    return {n, to};
}

struct picture {
    method m;
    input in;
    std::vector<pass> ps;
    origin o;
    reading r;
    int n; // the passes it shows
    int to; // the last its inset shows, or 0
    reading inset; // when there is one
};

picture drawn(method m, const input& in)
{
    picture p{m, in, passes_of(m, in.lim1, in.lim2, in.epsil), start(m, in.lim1, in.lim2), {}, 0, 0, {}};
    std::string svg = method_svg(m, p.ps, p.o.a, p.o.b, in.epsil);
    p.r = read(svg);
    std::tie(p.n, p.to) = shown(p.r, static_cast<int>(p.ps.size()));
    EXPECT_GE(p.n, 1);
    EXPECT_LE(p.n, static_cast<int>(p.ps.size()));
    if (p.to) {
        EXPECT_GT(p.to, p.n);
        EXPECT_LE(p.to, static_cast<int>(p.ps.size()));
        p.inset = read(svg, "-inset");
    }
    return p;
}

// A pixel's worth of value on each axis, for the tolerances.
double dx(const reading& r)
{
    return 0.02 / std::fabs(r.x.k);
}
double dy(const reading& r)
{
    return 0.02 / std::fabs(r.y.k);
}
double dx(const picture& p)
{
    return dx(p.r);
}
double dy(const picture& p)
{
    return dy(p.r);
}

// x_k, with x_0 the start.
double x_at(const picture& p, int k)
{
    return k == 0 ? p.o.a : p.ps[k - 1].x;
}

// The inset stands over nothing the picture draws with these classes.
void inset_over_nothing(const picture& p, const std::vector<std::string>& drawn)
{
    if (!p.to)
        return;
    auto box = of_class(p.r.es, "inset");
    ASSERT_EQ(box.size(), 1u);
    frame b{attr(box[0], "x"), attr(box[0], "y"), attr(box[0], "x") + attr(box[0], "width"),
        attr(box[0], "y") + attr(box[0], "height")};
    auto clear = [&](double x1, double y1, double x2, double y2, const std::string& what) {
        for (int i = 0; i <= 100; ++i) {
            double x = x1 + (x2 - x1) * i / 100, y = y1 + (y2 - y1) * i / 100;
            // (what the frame cuts off is not drawn)
            if (p.r.box.holds(x, y) && b.holds(x, y)) {
                ADD_FAILURE() << "the inset stands over the " << what << " at " << x << ", " << y;
                return;
            }
        }
    };
    for (const auto& cls : drawn)
        for (const auto& e : of_class(p.r.es, cls)) {
            if (e.name == "line") {
                clear(attr(e, "x1"), attr(e, "y1"), attr(e, "x2"), attr(e, "y2"), cls);
            } else {
                auto pts = points(e);
                for (std::size_t i = 1; i < pts.size(); ++i)
                    clear(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, cls);
            }
        }
}

// The passes the caption leaves out do merge with the last one shown
// (within two pixels of it); those it shows stand apart.
// The same in the inset, after the last it shows.
void merged_after_shown(const picture& p)
{
    auto pixel = [&](const reading& r, int k) { return r.x.p0 + (x_at(p, k) - r.x.v0) * r.x.k; };
    const reading& r = p.to ? p.inset : p.r;
    int last = p.to ? p.to : p.n;
    for (int k = last + 1; k <= static_cast<int>(p.ps.size()); ++k)
        EXPECT_LT(std::fabs(pixel(r, k) - pixel(r, last)), 4) << "pass " << k << " left out";
    for (int k = p.n + 1; k <= static_cast<int>(p.ps.size()); ++k)
        EXPECT_LT(std::fabs(pixel(p.r, k) - pixel(p.r, p.n)), 4) << "pass " << k << " left out of the picture";
}

// The graph is the function's, everywhere it is drawn.
void graph_is(const picture& p, double (*g)(double))
{
    auto graph = of_class(p.r.es, "graph");
    ASSERT_EQ(graph.size(), 1u);
    for (auto [x, y] : points(graph[0])) {
        double v = p.r.x.value(x);
        EXPECT_NEAR(p.r.y.value(y), g(v), 2 * dy(p) + 2 * std::fabs(g(v + dx(p)) - g(v))) << "at x = " << v;
    }
}

double f(double x)
{
    return std::exp(x) - std::exp(-x) - 2;
}

double phi_d(double x)
{
    return std::log(2 + std::exp(-x));
}

// Newton's tangents of passes from..to, read through r: the tangent at
// x_k runs from (x_k, f(x_k)) to x_(k+1) on the axis.
void tangents_are(const picture& p, const reading& r, const std::string& cls, int from, int to)
{
    auto t = of_class(p.r.es, cls);
    ASSERT_EQ(static_cast<int>(t.size()), to - from) << cls;
    for (int k = from; k < to; ++k) {
        const element& e = t[k - from];
        EXPECT_NEAR(r.x.value(attr(e, "x1")), x_at(p, k), dx(r)) << cls << " " << k;
        EXPECT_NEAR(r.y.value(attr(e, "y1")), f(x_at(p, k)), 5 * dy(r)) << cls << " " << k;
        EXPECT_NEAR(r.x.value(attr(e, "x2")), x_at(p, k + 1), dx(r)) << cls << " " << k;
        EXPECT_NEAR(r.y.value(attr(e, "y2")), 0, dy(r)) << cls << " " << k;
    }
}

// Newton's labels x_k on the axis: above it where the drop to the graph
// goes down (f(x_k) < 0), below it where it goes up, and below for the
// last pass shown, which has no drop.
void labels_away_from_the_drops(const picture& p)
{
    double axis_y = p.r.y.p0 + (0 - p.r.y.v0) * p.r.y.k;
    int seen = 0;
    for (int k = 0; k <= p.n; ++k) {
        std::string name = "x";
        static const char* const lowered[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
        for (char c : std::to_string(k))
            name += lowered[c - '0'];
        for (const auto& e : p.r.es) {
            if (e.name != "text" || e.text != name)
                continue;
            ++seen;
            bool above = k < p.n && f(x_at(p, k)) < 0;
            EXPECT_EQ(attr(e, "y") < axis_y, above) << name << " at y = " << attr(e, "y") << ", the axis at " << axis_y;
        }
    }
    EXPECT_GE(seen, 1);
}

TEST(method_picture, newton_tangents_run_from_the_graph_to_the_next_pass)
{
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        picture p = drawn(method::newton, in);
        graph_is(p, f);
        tangents_are(p, p.r, "tangent", 0, p.n);
        auto s = of_class(p.r.es, "start");
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(p.r.x.value(attr(s[0], "x") + attr(s[0], "width") / 2), p.o.a, dx(p));
        labels_away_from_the_drops(p);
        merged_after_shown(p);
        // the inset: the tangents from x_n on, magnified
        tangents_are(p, p.inset, "tangent-inset", p.n, p.to ? p.to : p.n);
        inset_over_nothing(p, {"graph", "tangent"});
    }
}

// Simple iteration's cobweb of passes from..to, read through r: from
// (x_from, x_from) to the curve at (x_from, x_(from+1)), across to the
// diagonal at (x_(from+1), x_(from+1)), and so on, inside its frame.
void cobweb_is(const picture& p, const reading& r, const std::string& cls, int from, int to)
{
    auto web = of_class(p.r.es, cls);
    ASSERT_EQ(web.size(), to > from ? 1u : 0u) << cls;
    if (web.empty())
        return;
    auto pts = points(web[0]);
    ASSERT_EQ(static_cast<int>(pts.size()), 2 * (to - from) + 1) << cls;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        EXPECT_NEAR(r.x.value(pts[i].first), x_at(p, from + i / 2), dx(r)) << cls << " point " << i;
        EXPECT_NEAR(r.y.value(pts[i].second), x_at(p, from + (i + 1) / 2), dy(r)) << cls << " point " << i;
        EXPECT_TRUE(r.box.holds(pts[i].first, pts[i].second)) << cls << " point " << i;
    }
}

TEST(method_picture, iteration_cobweb_steps_between_the_curve_and_the_diagonal)
{
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        picture p = drawn(method::iteration, in);
        graph_is(p, phi_d);
        cobweb_is(p, p.r, "cobweb", 0, p.n);
        merged_after_shown(p);
        // the inset: the cobweb from (x_n, x_n) on, magnified
        cobweb_is(p, p.inset, "cobweb-inset", p.n, p.to ? p.to : p.n);
        inset_over_nothing(p, {"graph", "cobweb"});
    }
}

// Dichotomy: row k holds the interval after k passes, with its midpoint.
TEST(method_picture, dichotomy_rows_are_the_nested_intervals)
{
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        picture p = drawn(method::dichotomy, in);
        graph_is(p, f);
        auto rows = of_class(p.r.es, "interval");
        auto mids = of_class(p.r.es, "pass");
        ASSERT_EQ(static_cast<int>(rows.size()), p.n + 1);
        ASSERT_EQ(static_cast<int>(mids.size()), p.n);
        for (int k = 0; k <= p.n; ++k) {
            double a = k ? p.ps[k - 1].a : p.o.a, b = k ? p.ps[k - 1].b : p.o.b;
            EXPECT_NEAR(p.r.x.value(attr(rows[k], "x1")), a, dx(p)) << "row " << k;
            EXPECT_NEAR(p.r.x.value(attr(rows[k], "x2")), b, dx(p)) << "row " << k;
            if (k > 0) {
                EXPECT_GT(attr(rows[k], "y1"), attr(rows[k - 1], "y1")) << "row " << k << " not below the one before";
            }
            if (k < p.n) {
                EXPECT_NEAR(p.r.x.value(attr(mids[k], "cx")), p.ps[k].x, dx(p)) << "midpoint " << k + 1;
                EXPECT_EQ(attr(mids[k], "cy"), attr(rows[k], "y1")) << "midpoint " << k + 1;
            }
        }
        // the ends a and b marked on the graph
        auto ends = of_class(p.r.es, "start");
        ASSERT_EQ(ends.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            double x = i ? p.o.b : p.o.a;
            EXPECT_NEAR(p.r.x.value(attr(ends[i], "x") + attr(ends[i], "width") / 2), x, dx(p)) << "end " << i;
            EXPECT_NEAR(p.r.y.value(attr(ends[i], "y") + attr(ends[i], "height") / 2), f(x), dy(p)) << "end " << i;
        }
        // the rows left out are too narrow to see
        if (p.n < static_cast<int>(p.ps.size()) && p.n < 15) {
            EXPECT_LT(std::fabs(p.ps[p.n].b - p.ps[p.n].a) * p.r.x.k, 4);
        }
    }
}

// roots-trace --plot draws the run it made: the picture's start, marked
// and written in its caption, is the run's own, the program's or the one
// --x0 gives (typed with a comma as well).
TEST(method_picture, of_roots_trace_starts_where_its_run_starts)
{
    scratch folder;
    ASSERT_FALSE(folder.dir.empty()) << "no folder for the pictures";
    struct started {
        method m;
        const char *a, *b, *x0;
    };
    std::vector<started> cases;
    for (const auto& m : methods)
        for (auto [a, b] : {std::pair{"0", "1"}, {"0.9", "0.2"}})
            cases.push_back({m.m, a, b, nullptr});
    for (method m : {method::iteration, method::newton})
        for (const char* x0 : {"1.5", "-0,75", "3"})
            cases.push_back({m, "0", "1", x0});
    for (const auto& c : cases) {
        std::string name(info(c.m).name);
        std::string file = folder.dir + "/" + name + ".svg";
        std::vector<std::string> args{ROOTS_TRACE_BIN, "--plot=" + file, name, c.a, c.b, "0.01"};
        if (c.x0)
            args.insert(args.begin() + 1, std::string("--x0=") + c.x0);
        auto r = run_command(args, "", {"LC_ALL=C.UTF-8"}, 10000);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(file);
        std::stringstream svg;
        svg << in.rdbuf();
        SCOPED_TRACE(name + " " + c.a + " " + c.b + (c.x0 ? std::string(" x0 = ") + c.x0 : ""));
        reading pic = read(svg.str());
        origin o = start(c.m, std::strtof(c.a, nullptr), std::strtof(c.b, nullptr));
        if (c.x0) {
            std::string x0 = c.x0;
            std::replace(x0.begin(), x0.end(), ',', '.');
            o.a = std::strtof(x0.c_str(), nullptr);
        }
        auto starts = of_class(pic.es, "start");
        ASSERT_EQ(starts.size(), c.m == method::dichotomy ? 2u : 1u);
        double mid = attr(starts[0], "x") + attr(starts[0], "width") / 2;
        EXPECT_NEAR(pic.x.value(mid), o.a, dx(pic));
        if (c.m != method::dichotomy) {
            char x0[40];
            std::snprintf(x0, sizeof x0, "%.9g", o.a);
            std::string said = std::string("x₀ = ") + (o.a < 0 ? "−" : "") + (x0 + (o.a < 0 ? 1 : 0));
            for (char& ch : said)
                ch = ch == '.' ? ',' : ch;
            EXPECT_NE(svg.str().find(said + ", ε"), std::string::npos) << said;
        }
    }
}

// x* is marked on every method's picture, where the axis shows it: on
// the axis y = 0 for Newton and dichotomy, on y = x for simple iteration.
TEST(method_picture, every_kind_marks_the_root)
{
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        for (const auto& m : methods) {
            picture p = drawn(m.m, in);
            auto marks = of_class(p.r.es, "root");
            bool seen = p.r.x.value(p.r.box.x0) < root_hi && root_hi < p.r.x.value(p.r.box.x1);
            ASSERT_EQ(marks.size(), seen ? 1u : 0u) << m.name;
            if (!seen)
                continue;
            // the diamond's top and bottom corners
            auto pts = points(marks[0]);
            ASSERT_EQ(pts.size(), 4u) << m.name;
            double x = pts[0].first, y = (pts[0].second + pts[2].second) / 2;
            EXPECT_NEAR(p.r.x.value(x), root_hi, dx(p)) << m.name;
            EXPECT_NEAR(p.r.y.value(y), m.m == method::iteration ? root_hi : 0.0, dy(p)) << m.name;
        }
    }
}

// The box an inset magnifies is dashed and wider than any marker, so that
// it is not taken for one, and the inset names the pass it begins at.
TEST(method_picture, the_inset_s_box_is_no_marker_and_its_passes_are_named)
{
    int insets = 0;
    for (const auto& in : inputs) {
        SCOPED_TRACE(where(in));
        for (method m : {method::iteration, method::newton}) {
            picture p = drawn(m, in);
            auto zoom = of_class(p.r.es, "zoom");
            ASSERT_EQ(zoom.size(), p.to ? 1u : 0u);
            if (!p.to)
                continue;
            ++insets;
            EXPECT_GE(attr(zoom[0], "width"), 18);
            EXPECT_GE(attr(zoom[0], "height"), 18);
            EXPECT_TRUE(zoom[0].attr.count("stroke-dasharray"));
            auto box = of_class(p.r.es, "inset");
            ASSERT_EQ(box.size(), 1u);
            frame b{attr(box[0], "x"), attr(box[0], "y"), attr(box[0], "x") + attr(box[0], "width"),
                attr(box[0], "y") + attr(box[0], "height")};
            static const char* const sub[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
            std::string first = "x";
            for (char c : std::to_string(p.n))
                first += sub[c - '0'];
            bool named = false;
            for (const auto& e : p.r.es)
                named = named || (e.name == "text" && e.text == first && b.holds(attr(e, "x"), attr(e, "y")));
            EXPECT_TRUE(named) << first << " not in the inset";
        }
    }
    EXPECT_GT(insets, 0);
}

#ifdef RSVG_CONVERT
// Each kind renders without a complaint.
TEST(method_picture, every_kind_renders)
{
    scratch folder;
    ASSERT_FALSE(folder.dir.empty()) << "no folder for the pictures";
    const std::string& dir = folder.dir;
    for (const auto& m : methods) {
        auto ps = passes_of(m.m, 0, 1, 1e-7f);
        origin o = start(m.m, 0, 1);
        std::string file = dir + "/plot_test_" + std::string(m.name) + ".svg";
        std::ofstream(file) << method_svg(m.m, ps, o.a, o.b, 1e-7f);
        auto r = run_command({RSVG_CONVERT, "-o", file + ".png", file}, "", {"LC_ALL=C.UTF-8"}, 30000);
        EXPECT_EQ(r.status, 0) << m.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << m.name;
        std::ifstream png(file + ".png", std::ios::binary);
        std::string head(4, '\0');
        png.read(head.data(), 4);
        EXPECT_EQ(head.substr(1, 3), "PNG") << m.name;
    }
}
#endif

} // namespace
