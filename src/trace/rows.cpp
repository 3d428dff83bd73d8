#include "trace/rows.h"

#include "roots/bounds.h"
#include "roots/root.h"
#include "trace/contrast.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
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

// The notes that f, as computed, has one sign at both ends, and what
// follows from it.
void one_sign_notes(const input& in, std::vector<std::string>& notes)
{
    notes.push_back(filled(one_sign_line, {{"a", num(func(in.lim1()))}, {"b", num(func(in.lim2()))}}));
    notes.push_back(std::string(one_sign_why));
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

namespace {

// The ratio of errors that tends to a constant for a method that follows
// one value, and the note that says to what: e_k/e_(k-1) for simple
// iteration, e_k/e_(k-1)^2 for Newton's. Dichotomy's ratios are its
// interval's (heads::halved, heads::within).
struct error_ratio {
    column_name head;
    bool squared;
    std::string_view note;
};

error_ratio ratio_of(method m)
{
    switch (m) {
    case method::dichotomy: // its own are the interval's
    case method::iteration:
        return {heads::ratio, false, ratio_line};
    case method::newton:
        return {heads::ratio2, true, ratio2_line};
    }
    unreachable();
}

} // namespace

origin start_of(method m, const input& in)
{
    if (in.x0 && !brackets(m))
        return {*in.x0, none<float>};
    return start(m, in.lim1(), in.lim2());
}

run_of traced(method m, const input& in, float epsil)
{
    run_of t{m, start_of(m, in), {}, {}};
    t.r = run(m, t.o, epsil, [&](const pass& p) { t.ps.push_back(p); });
    return t;
}

cell word(std::string_view s)
{
    return {cell::word, std::string(s), 0, 0, {}};
}

cell count(long long n)
{
    return {cell::count, {}, static_cast<double>(n), 0, {}};
}

cell value(double v, int digits)
{
    // no minus on a zero (an order of ln 1 / ...)
    return {cell::number, {}, v == 0 ? 0 : v, digits, {}};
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

// Newton's estimate of the error of x after a step of d, as every table
// and note prints it: max(C d², ulp(x)/2). C d² from e_k ~ C e_(k-1)² with
// C = f''/(2f') = 1/(2 sqrt 2) at the root and d standing for e_(k-1); not
// below half an ulp of x, the rounding of x itself.
double newton_estimate(float x, float d)
{
    const double c = 1 / (2 * std::sqrt(2.0));
    // d d is exact in double
    return std::max(c * (static_cast<double>(d) * d), ulp(x) / 2);
}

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
    case method::newton:
        b.estimate = newton_estimate(r.x, r.d);
        break;
    }
    return b;
}

table passes_table(const input& in, const run_of& run, bool errors)
{
    method m = run.m;
    const auto& ps = run.ps;
    const auto& r = run.r;
    bool halving = brackets(m);
    const origin& o = run.o;
    table t;
    std::string head = std::string(info(m).heading) + std::string(on_interval) + interval_of(in);
    if (!halving)
        head += std::string(x0_is) + num(o.a);
    t.head.push_back(head);

    t.columns.push_back({heads::k});
    if (halving)
        t.columns.insert(t.columns.end(), {{heads::a}, {heads::b}});
    t.columns.insert(t.columns.end(), {{heads::x}, {heads::fx}, {heads::d}});
    // the ratios that tell each method's convergence: the interval's
    // halving and the root inside it; the error's linear ratio; its
    // quadratic one; and the order of the two that converge by x alone
    if (errors) {
        t.columns.push_back({heads::e});
        if (halving)
            t.columns.insert(t.columns.end(), {{heads::halved}, {heads::within}});
        else
            t.columns.insert(t.columns.end(), {{ratio_of(m).head}, {heads::order}});
    }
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
    // whether every pass halved its interval, as exact arithmetic would,
    // to the digits its ratio is shown with
    bool halved = true;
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
        if (errors && halving) {
            row.push_back(maybe(e[k]));
            // d_0 the interval itself; every d a float, their ratio exact
            // in double to its printed digits
            double before = k == 1 ? std::fabs(static_cast<double>(in.lim2()) - in.lim1()) : k > 1 ? ps[k - 2].d : 0;
            if (k > 0 && before > 0) {
                double ratio = ps[k - 1].d / before;
                row.push_back(value(ratio, 6));
                if (num(ratio, 6) != num(0.5, 6))
                    halved = false;
            } else {
                row.push_back(cell{});
            }
            row.push_back(k > 0 && ps[k - 1].d > 0 ? value(*e[k] / ps[k - 1].d, 6) : cell{});
        } else if (errors) {
            row.push_back(maybe(e[k]));
            bool back = k > 0 && usable(k - 1) && e[k];
            double below = back ? (ratio_of(m).squared ? *e[k - 1] * *e[k - 1] : *e[k - 1]) : 0;
            row.push_back(back ? value(*e[k] / below, 6) : cell{});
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
    if (errors && halving) {
        t.notes.push_back(std::string(halved_line));
        if (!halved)
            t.notes.push_back(std::string(halved_rounded));
        t.notes.push_back(std::string(within_line));
    } else if (errors) {
        t.notes.insert(t.notes.end(), {std::string(ratio_of(m).note), std::string(order_line)});
    }
    if (halving && one_sign(in)) {
        one_sign_notes(in, t.notes);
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
        one_sign_notes(in, t.notes);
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
    using e = real_ops<double>;
    double x1 = e::phi(x0);
    // |φ′(x)| falls with x
    double l = -e::dphi(std::min<double>(x0, x1));
    // the bound on d at pass n
    double d = std::fabs(x1 - x0);
    long long n = 1;
    if (d > epsil) {
        d *= l;
        ++n;
    }
    while (d > epsil && n < max_passes) {
        d /= 5;
        ++n;
    }
    return n;
}

namespace {

// Why a row's N is not the one its a-priori count gives in exact
// arithmetic, or nothing where it is: dichotomy stops exactly at its count
// (at the first pass for 0), simple iteration by its count at the latest,
// each where d <= epsil is met.
std::optional<std::string> departure(method m, const reached& r, long long priori)
{
    bool halving = brackets(m);
    long long exact = std::max(priori, 1LL);
    if (r.how != stop::met)
        return filled(priori_unmet, {{"how", std::string(stop_words[static_cast<int>(r.how)])}});
    if (r.n > exact)
        return std::string(halving ? priori_late_midpoint : priori_late_step);
    if (halving && r.n < exact)
        return std::string(priori_early_midpoint);
    return std::nullopt;
}

} // namespace

table accuracies_table(const input& in, const std::vector<float>& epsils)
{
    table t;
    t.head.push_back(std::string(accuracies_on) + interval_text(num(in.lim1()), num(in.lim2())) + "; "
                     + std::string(root_is) + std::string(root_digits));
    for (const auto& c : {heads::epsil, heads::name, heads::n, heads::n_priori, heads::x, heads::error, heads::how,
                          heads::bound, heads::guess})
        t.columns.push_back({c});
    std::vector<std::string> departures, outsides;
    for (float epsil : epsils) {
        for (const auto& i : methods) {
            run_of f = traced(i.m, in, epsil);
            std::string at = filled(method_at, {{"m", std::string(info(i.m).heading)}, {"e", num(epsil, 6)}});
            if (outside(in, f.r.x))
                outsides.push_back(filled(outside_at, {{"at", at}, {"x", num(f.r.x)}, {"ab", interval_only(in)}}));
            std::optional<long long> priori;
            switch (i.m) {
            case method::dichotomy:
                priori = priori_dichotomy_count(in.lim1(), in.lim2(), epsil);
                break;
            case method::iteration:
                priori = priori_iteration_count(f.o.a, epsil);
                break;
            case method::newton: // none is known
                break;
            }
            cell n = count(f.r.n);
            if (priori) {
                if (auto why = departure(i.m, f.r, *priori)) {
                    n.mark = std::string(departed_mark);
                    departures.push_back(filled(departed_line, {{"at", at}, {"n", std::to_string(f.r.n)},
                                                                {"p", std::to_string(*priori)}, {"why", *why}}));
                }
            }
            auto known = bound_at(i.m, in, f.r);
            t.rows.push_back({value(epsil, 6), word(info(i.m).shown), n, priori ? count(*priori) : cell{},
                              value(f.r.x), value(error_of(f.r.x)), word(stop_word(i.m, in, f.r.how)),
                              maybe(known.proved), maybe(known.estimate)});
        }
    }
    t.notes.push_back(std::string(priori_dichotomy));
    t.notes.push_back(std::string(priori_iteration));
    t.notes.push_back(std::string(priori_estimates));
    t.notes.insert(t.notes.end(), departures.begin(), departures.end());
    t.notes.insert(t.notes.end(), outsides.begin(), outsides.end());
    if (one_sign(in)) {
        one_sign_notes(in, t.notes);
    }
    return t;
}
