#include "trace/rows.h"

#include "roots/bounds.h"
#include "roots/root.h"
#include "trace/contrast.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

using namespace roots;

namespace {

// x* as the tables' heads give it
constexpr std::string_view root_digits = "0.88137358701954302523";

std::string interval_of(const input& in, int epsil_digits = 9)
{
    return interval_text(num(in.lim1()), num(in.lim2())) + std::string(epsil_is) + num(in.epsil(), epsil_digits);
}

cell maybe(const std::optional<double>& v, int digits = 9)
{
    return v ? value(*v, digits) : cell{};
}

// Whether x lies outside the interval, and the interval as the notes write it.
bool outside(const input& in, float x)
{
    return !(std::min(in.lim1(), in.lim2()) <= x && x <= std::max(in.lim1(), in.lim2()));
}

std::string interval_only(const input& in)
{
    return interval_text(num(in.lim1()), num(in.lim2()));
}

// The distance from x to the next float away from zero.
double ulp(float x)
{
    return std::nextafter(std::fabs(x), std::numeric_limits<float>::infinity()) - std::fabs(x);
}

} // namespace

double error_of(float x)
{
    return std::fabs(off_root(x));
}

double log_ratio(float xj, float xk)
{
    double vj = off_root(xj), vk = off_root(xk);
    double change = (vj < 0) == (vk < 0) ? static_cast<double>(xk) - xj : off_root(xj, xk);
    return std::log1p((vk < 0 ? -change : change) / std::fabs(vj));
}

run_of traced(method m, const input& in, float epsil)
{
    run_of t{m, {}, {}};
    t.r = solve(m, in.lim1(), in.lim2(), epsil, [&](const pass& p) { t.ps.push_back(p); });
    return t;
}

cell word(std::string_view s)
{
    return {cell::word, std::string(s), 0, 0};
}

cell count(long long n)
{
    return {cell::count, {}, static_cast<double>(n), 0};
}

cell value(double v, int digits)
{
    // no minus on a zero (an order of ln 1 / ...)
    return {cell::number, {}, v == 0 ? 0 : v, digits};
}

std::string num(double v, int digits)
{
    // a stream, as the result line's numbers: the same digits on Windows
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

bool one_sign(const input& in)
{
    return static_cast<double>(func(in.lim1())) * func(in.lim2()) > 0;
}

std::string_view stop_word(method m, const input& in, stop how)
{
    if (brackets(m) && one_sign(in))
        return no_sign_change;
    return stop_words[static_cast<int>(how)];
}

// Newton's estimate: e_k ~ C e_(k-1)^2 with C = f''/(2f') = 1/(2 sqrt 2)
// at the root, and d standing for e_(k-1); not below the rounding of x.
error_bound bound_at(method m, const input& in, const reached& r)
{
    bool bracketed = static_cast<double>(func(in.lim1())) * func(in.lim2()) < 0;
    error_bound b;
    double proved = bound(m, r.x, r.d, r.n, bracketed);
    if (std::isfinite(proved))
        b.proved = proved;
    switch (m) {
    case method::dichotomy:
    case method::iteration:
        break;
    case method::newton: {
        const double c = 1 / (2 * std::sqrt(2.0));
        // d d is exact in double
        b.estimate = std::max(c * (static_cast<double>(r.d) * r.d), ulp(r.x) / 2);
        break;
    }
    }
    return b;
}

table passes_table(const input& in, const run_of& run, bool errors)
{
    method m = run.m;
    const auto& ps = run.ps;
    const auto& r = run.r;
    bool halving = brackets(m);
    origin o = start(m, in.lim1(), in.lim2());
    table t;
    std::string head = std::string(info(m).heading) + std::string(on_interval) + interval_of(in);
    if (!halving)
        head += std::string(x0_is) + num(o.a);
    t.head.push_back(head);

    t.columns.push_back({heads::k});
    if (halving)
        t.columns.insert(t.columns.end(), {{heads::a}, {heads::b}});
    t.columns.insert(t.columns.end(), {{heads::x}, {heads::fx}, {heads::d}});
    if (errors)
        t.columns.insert(t.columns.end(), {{heads::e}, {heads::ratio}, {heads::ratio2}, {heads::order}});
    t.columns.insert(t.columns.end(), {{heads::how, true}, {heads::bound, true}, {heads::guess, true}});

    // the approximations and their errors, k = 0 the start (none for an
    // interval)
    std::vector<float> xs{o.a};
    std::vector<std::optional<double>> e;
    e.push_back(halving ? std::nullopt : std::optional<double>(error_of(o.a)));
    for (const auto& p : ps) {
        xs.push_back(p.x);
        e.push_back(error_of(p.x));
    }
    auto usable = [&](std::size_t k) { return k < e.size() && e[k] && *e[k] > 0; };

    auto known = bound_at(m, in, r);
    for (std::size_t k = 0; k <= ps.size(); ++k) {
        std::vector<cell> row{count(static_cast<long long>(k))};
        if (k == 0) {
            if (halving)
                row.insert(row.end(), {value(o.a), value(o.b), {}, {}, {}});
            else
                row.insert(row.end(), {value(o.a), value(func(o.a)), {}});
        } else {
            const pass& p = ps[k - 1];
            if (halving)
                row.insert(row.end(), {value(p.a), value(p.b)});
            row.insert(row.end(), {value(p.x), value(func(p.x)), value(p.d)});
        }
        if (errors) {
            row.push_back(maybe(e[k]));
            bool back = k > 0 && usable(k - 1) && e[k];
            row.push_back(back ? value(*e[k] / *e[k - 1], 6) : cell{});
            row.push_back(back ? value(*e[k] / (*e[k - 1] * *e[k - 1]), 6) : cell{});
            cell p;
            if (k > 0 && usable(k - 1) && usable(k) && usable(k + 1)) {
                double down = log_ratio(xs[k - 1], xs[k]);
                if (down != 0)
                    p = value(log_ratio(xs[k], xs[k + 1]) / down, 6);
            }
            row.push_back(p);
        }
        bool last = k == ps.size();
        row.push_back(last ? word(stop_word(m, in, r.how)) : cell{});
        row.push_back(last ? maybe(known.proved) : cell{});
        row.push_back(last ? maybe(known.estimate) : cell{});
        t.rows.push_back(row);
    }

    if (halving && one_sign(in)) {
        t.notes.push_back(std::string(stop_rootless));
    } else {
        switch (r.how) {
        case stop::met:
            t.notes.push_back(filled(stop_met, {{"n", std::to_string(r.n)}, {"d", num(r.d)}}));
            break;
        case stop::repeated:
            t.notes.push_back(std::string(halving ? stop_midpoint : stop_repeated) + std::string(unmet));
            break;
        case stop::cycle:
            t.notes.push_back(
                filled(stop_cycle, {{"a", num(ps.size() > 1 ? ps[ps.size() - 2].x : r.x)}, {"b", num(r.x)}})
                + std::string(unmet));
            break;
        default:
            t.notes.push_back(filled(stop_cap, {{"n", std::to_string(max_passes)}}) + std::string(unmet));
        }
    }
    if (known.proved)
        t.notes.push_back(filled(bound_line, {{"v", num(*known.proved)}}));
    if (known.estimate)
        t.notes.push_back(filled(guess_line, {{"v", num(*known.estimate)}}));
    if (halving && one_sign(in)) {
        t.notes.push_back(filled(one_sign_line, {{"a", num(func(in.lim1()))}, {"b", num(func(in.lim2()))}}));
        t.notes.push_back(std::string(one_sign_why));
    }
    if (outside(in, r.x))
        t.notes.push_back(filled(outside_line, {{"x", num(r.x)}, {"ab", interval_only(in)}}));
    return t;
}

table compare_table(const input& in, const std::vector<run_of>& runs)
{
    table t;
    t.head.push_back(std::string(three_methods) + interval_of(in) + "; " + std::string(root_is)
                     + std::string(root_digits));
    for (const auto& c : {heads::name, heads::x, heads::fx, heads::n, heads::how, heads::error, heads::bound,
                          heads::guess, heads::x_double, heads::n_double})
        t.columns.push_back({c});
    for (const auto& f : runs) {
        reached_in<double> rd = solve_double(f.m, in.a.d, in.b.d, in.e.d);
        auto known = bound_at(f.m, in, f.r);
        t.rows.push_back({word(info(f.m).shown), value(f.r.x), value(func(f.r.x)), count(f.r.n),
                          word(stop_word(f.m, in, f.r.how)), value(error_of(f.r.x)),
                          maybe(known.proved), maybe(known.estimate), value(rd.x, 17), count(rd.n)});
    }
    for (const auto& f : runs)
        if (outside(in, f.r.x))
            t.notes.push_back(filled(outside_of,
                {{"m", std::string(info(f.m).heading)}, {"x", num(f.r.x)}, {"ab", interval_only(in)}}));
    if (one_sign(in)) {
        t.notes.push_back(filled(one_sign_line, {{"a", num(func(in.lim1()))}, {"b", num(func(in.lim2()))}}));
        t.notes.push_back(std::string(one_sign_why));
    }
    return t;
}

std::optional<long long> priori_dichotomy_count(float lim1, float lim2, float epsil)
{
    if (!(epsil > 0))
        return std::nullopt;
    // |b - a| = s + t exactly; it is at most m when s < m, or s = m and t <= 0
    exact_sum w = two_sum(lim2, -static_cast<double>(lim1));
    if (w.s < 0)
        w = {-w.s, -w.t};
    long long n = 0;
    for (double m = epsil; !(w.s < m || (w.s == m && w.t <= 0)); m *= 2)
        ++n;
    return n;
}

std::optional<long long> priori_iteration_count(float x0, float epsil)
{
    if (!(epsil > 0))
        return std::nullopt;
    double x1 = std::log(2 + std::exp(-static_cast<double>(x0)));
    double q = 1 / (2 * std::exp(std::min<double>(x0, x1)) + 1);
    double d = std::fabs(x1 - x0);
    long long n = 1;
    while (d > epsil && n < max_passes) {
        d *= q;
        ++n;
    }
    return n;
}

table accuracies_table(const input& in, const std::vector<float>& epsils)
{
    table t;
    t.head.push_back(std::string(accuracies_on) + interval_text(num(in.lim1()), num(in.lim2())) + "; "
                     + std::string(root_is) + std::string(root_digits));
    for (const auto& c : {heads::epsil, heads::name, heads::n, heads::n_priori, heads::x, heads::error, heads::how,
                          heads::bound, heads::guess})
        t.columns.push_back({c});
    std::vector<std::string> outsides;
    for (float epsil : epsils) {
        for (const auto& i : methods) {
            run_of f = traced(i.m, in, epsil);
            if (outside(in, f.r.x))
                outsides.push_back(filled(outside_at, {{"m", std::string(info(i.m).heading)}, {"e", num(epsil, 6)},
                                                          {"x", num(f.r.x)}, {"ab", interval_only(in)}}));
            std::optional<long long> priori;
            switch (i.m) {
            case method::dichotomy:
                priori = priori_dichotomy_count(in.lim1(), in.lim2(), epsil);
                break;
            case method::iteration:
                priori = priori_iteration_count(start(i.m, in.lim1(), in.lim2()).a, epsil);
                break;
            case method::newton: // none is known
                break;
            }
            auto known = bound_at(i.m, in, f.r);
            t.rows.push_back({value(epsil, 6), word(info(i.m).shown), count(f.r.n),
                              priori ? count(*priori) : cell{}, value(f.r.x), value(error_of(f.r.x)),
                              word(stop_word(i.m, in, f.r.how)),
                              maybe(known.proved), maybe(known.estimate)});
        }
    }
    t.notes.push_back(std::string(priori_dichotomy));
    t.notes.push_back(std::string(priori_iteration));
    t.notes.push_back(std::string(priori_float));
    t.notes.insert(t.notes.end(), outsides.begin(), outsides.end());
    if (one_sign(in)) {
        t.notes.push_back(filled(one_sign_line, {{"a", num(func(in.lim1()))}, {"b", num(func(in.lim2()))}}));
        t.notes.push_back(std::string(one_sign_why));
    }
    return t;
}
