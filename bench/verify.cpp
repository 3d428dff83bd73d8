// Runs the program's own passes of the three methods for every float
// start a user can give, at a range of accuracies, and checks what they
// reach:
//   - no run reaches the 1000-pass cap;
//   - every run's error against the root stays within the bound proved
//     from its stop test (see bound_* below);
//   - the method routines print the note "Погрешность недостижима в
//     одинарной точности" exactly when the stop test was not met, and the
//     same argument and passes as the passes alone (checked through their
//     real output on a sample of the cases with an interval).
// Any violation is printed with the exact input as a float bit pattern,
// and the exit status is 1.
//
// Usage: verify [--stride k] [--threads n] [--full [source folder]]
//   --stride k   every k-th float of each sweep and 1/k of the sample
//   --full       write docs/verification.md and the short table in
//                README.md and README.ru.md (in the sources: only from a
//                full run; a folder after it gets them instead)

#include "markers.h"
#include "roots/roots.h"
#include "sources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using u64 = std::uint64_t;
using ld = long double;

// ---- floats in order ------------------------------------------------------

// The floats in their numeric order as consecutive integers.
std::int64_t key(float x)
{
    auto b = std::bit_cast<std::uint32_t>(x);
    return b & 0x80000000u ? -static_cast<std::int64_t>(b & 0x7fffffffu) : static_cast<std::int64_t>(b);
}

float from_key(std::int64_t k)
{
    return std::bit_cast<float>(k < 0 ? static_cast<std::uint32_t>(-k) | 0x80000000u : static_cast<std::uint32_t>(k));
}

std::string bits(float x)
{
    char s[16];
    std::snprintf(s, sizeof s, "0x%08x", std::bit_cast<std::uint32_t>(x));
    return s;
}

ld ulp(float x)
{
    float a = std::fabs(x);
    return static_cast<ld>(std::nextafter(a, INFINITY)) - a;
}

// ---- the root --------------------------------------------------------------

// ln(1 + sqrt 2) in long double (64-bit significand), and the float
// nearest to it. The long double lies 2.7e-8 from the nearest midpoint
// between floats, far beyond its own error, so the rounding is the
// correct one; main checks that distance.
const ld root = std::log(1 + std::sqrt(2.0L));
const float root_f = static_cast<float>(root);

// ---- proven bounds ---------------------------------------------------------
//
// fexp(x) is e^x rounded to float: relative error at most 2^-24 (and the
// double exp's own error, below 2^-52, which the small margins cover).

constexpr ld u24 = 1.0L / (1 << 24);
constexpr ld margin = 1 + 1e-6L;

// The stop test compares d, the difference rounded to float, so the
// difference itself is at most d (1 + 2^-23).
ld widen(float d)
{
    return static_cast<ld>(d) * (1 + 2 * u24);
}

// Simple iteration. phi'(x) = -1/(2e^x + 1). The start x0 is at least -2,
// so on the way from it to the root |phi'| <= q0 = 1/(2e^-2 + 1); every
// later approximation is above ln 2 (phi > ln 2), where |phi'| <= q = 1/5.
// A pass computes x_n = phi(x_{n-1}) + rho, with rho at most half an ulp
// of x_n plus the rounding of e^-x carried through the logarithm
// (2^-24 |phi'|). Then
//   |x_n - r| <= q |x_{n-1} - r| + rho <= q (|x_n - x_{n-1}| + |x_n - r|) + rho
//   |x_n - r| <= (q |x_n - x_{n-1}| + rho) / (1 - q).
// This holds after every pass; for a met test |x_n - x_{n-1}| <= epsil.
const ld q0 = 1 / (2 * std::exp(-2.0L) + 1) * margin;
const ld q1 = 0.2L * margin;

ld bound_iteration(float x, ld diff, int n)
{
    ld q = n == 1 ? q0 : q1;
    ld rho = ulp(x) / 2 + u24 * q * margin + 1e-15L;
    return (q * diff + rho) / (1 - q);
}

// Newton's method. Its step is s(x) = f(x)/f'(x) = (sinh x - 1)/cosh x,
// which increases from -sqrt 2 at x = -r to 1 at infinity, and lies in
// (-sqrt 2, -1) below -r. The computed step differs from s by at most
// sigma = 2^-24 (1 + |s|) (the rounded exponentials in f and f'), and
// storing x_n adds half an ulp. So the stop test's difference bounds
// |s(x_{n-1})| <= e' = |x_n - x_{n-1}| + sigma + ulp/2; when e' < 1 this
// puts x_{n-1} in [s^-1(-e'), s^-1(e')], and the exact Newton value
//   N(x) = x - s(x)
// of any point there is within M(e') = max |N - r| over that interval
// (N - r falls on (0, r) and rises on (r, oo), and rises on (-r, 0):
// its largest size is at an end or at 0). Then
//   |x_n - r| <= M(e') + sigma + ulp/2.
ld step(ld x)
{
    return (std::sinh(x) - 1) / std::cosh(x);
}

ld step_inverse(ld s)
{
    ld lo = -root;
    ld hi = 40;
    for (int i = 0; i < 200; ++i) {
        ld mid = (lo + hi) / 2;
        (step(mid) < s ? lo : hi) = mid;
    }
    return s < 0 ? lo : hi; // the outer end of the bracket
}

ld newton_reach(ld e)
{
    ld lo = step_inverse(-e);
    ld hi = step_inverse(e);
    auto off = [](ld x) { return std::fabs(x - step(x) - root); };
    ld m = std::max(off(lo), off(hi));
    if (lo < 0 && 0 < hi)
        m = std::max(m, off(0));
    return m;
}

// M tabulated on a fine grid of e'; a run uses the first point at or above
// its own e' (M only grows with e').
struct reach_table {
    std::vector<ld> e, m;
    reach_table()
    {
        for (int j = 0; j <= 40 * 14; ++j) {
            e.push_back(std::pow(10.0L, -14 + j / 40.0L));
            m.push_back(e.back() < 1 ? newton_reach(e.back()) : INFINITY);
        }
    }
    ld at(ld x) const
    {
        auto k = std::lower_bound(e.begin(), e.end(), x);
        return k == e.end() ? INFINITY : m[static_cast<std::size_t>(k - e.begin())];
    }
};

const reach_table& reach()
{
    static const reach_table t;
    return t;
}

ld bound_newton(float x, ld diff)
{
    ld s = diff + 2.5L * u24 + ulp(x); // |s| first bounded with |s| < 1.5
    ld sigma = u24 * (1 + s) * margin + 1e-15L;
    ld e = diff + sigma + ulp(x) / 2;
    return reach().at(e) + sigma + ulp(x) / 2;
}

// Dichotomy. f' = e^x + e^-x >= 2 sqrt 2 near the root, and the computed
// func there differs from f by at most delta = 2^-23 + 2^-26 (half an ulp
// of e^x in [2, 4) and of e^-x in [1/4, 1/2); the subtraction is exact
// and rounding keeps the sign). So func has the sign of f wherever
// |x - r| > w = delta / (2 sqrt 2). When func(lim1) and func(lim2) have
// opposite signs, every pass keeps them opposite at a and b (unless func
// is exactly 0 at a midpoint, which the sweep would show as a violation),
// so the root lies in the interval widened by w; the result is its last
// midpoint, now one of its ends:
//   |x - r| <= |b - a| + w,   and for a met test |b - a| <= epsil.
const ld dich_w = (2 * u24 + u24 / 4) / (2 * std::sqrt(2.0L)) * margin;

ld bound_dichotomy(ld width)
{
    return width + dich_w;
}

// ---- what is run -----------------------------------------------------------

const char* method_name(method m)
{
    return info(m).name;
}

// One set of cases: the inputs by index.
struct input_set {
    method m;
    const char* name;
    u64 size;
    // the inputs of case i: an interval, or a start in lim1 (lim2 unused)
    void (*at)(u64 i, float& lim1, float& lim2);
    bool start; // lim1 is the start value itself (no routine can be called)
};

constexpr u64 pairs = u64{1} << 26;
constexpr u64 seed = 20240611;

const std::int64_t key_m2 = key(-2.0f);
const std::int64_t key_top = key(func(1));
const std::int64_t key_one = key(1.0f);

void every_start(u64 i, float& lim1, float& lim2)
{
    lim1 = from_key(key_m2 + static_cast<std::int64_t>(i));
    lim2 = 1;
}

void every_lim1(u64 i, float& lim1, float& lim2)
{
    lim1 = from_key(static_cast<std::int64_t>(i));
    lim2 = 1;
}

void every_lim2(u64 i, float& lim1, float& lim2)
{
    lim1 = 0;
    lim2 = from_key(static_cast<std::int64_t>(i) + 1);
}

u64 mix(u64 z)
{
    z += 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// An accepted interval, 0 <= lim1 < 1 and 0 < lim2 <= 1, in either order:
// each end is a float drawn evenly among the floats (so that small and
// very small ends come up) or evenly in value, by turns.
void sample_pair(u64 i, float& lim1, float& lim2)
{
    u64 z = mix(seed ^ mix(i));
    auto u = static_cast<std::uint32_t>(z);
    auto v = static_cast<std::uint32_t>(z >> 32);
    auto n = static_cast<u64>(key_one);
    if (z & 1) {
        lim1 = from_key(static_cast<std::int64_t>(u % n));
        lim2 = from_key(static_cast<std::int64_t>(v % n) + 1);
    } else {
        lim1 = static_cast<float>(u >> 8) / (1 << 24);
        lim2 = static_cast<float>((v >> 8) + 1) / (1 << 24);
    }
}

std::vector<input_set> sets()
{
    auto starts = static_cast<u64>(key_top - key_m2 + 1);
    auto unit = static_cast<u64>(key_one);
    return {
        {method::iteration, "every float start in [-2, func(1)]", starts, every_start, true},
        {method::newton, "every float start in [-2, func(1)]", starts, every_start, true},
        {method::newton, "start func(lim1), every float lim1 in [0, 1)", unit, every_lim1, false},
        {method::dichotomy, "every float lim1 in [0, 1), lim2 = 1", unit, every_lim1, false},
        {method::dichotomy, "lim1 = 0, every float lim2 in (0, 1]", unit, every_lim2, false},
        {method::dichotomy, "sampled intervals", pairs, sample_pair, false},
        {method::iteration, "sampled intervals", pairs, sample_pair, false},
        {method::newton, "sampled intervals", pairs, sample_pair, false},
    };
}

// The accuracies, as a user types them.
const char* const epsil_texts[] = {"0", "-1", "1e-8", "1e-7", "1e-6", "1e-5", "1e-4", "1e-3", "1e-2", "1e-1", "1"};
constexpr std::size_t n_epsil = std::size(epsil_texts);

const std::array<float, n_epsil> epsils = [] {
    std::array<float, n_epsil> e{};
    for (std::size_t j = 0; j < n_epsil; ++j)
        e[j] = std::strtof(epsil_texts[j], nullptr);
    return e;
}();

float epsil_at(std::size_t j)
{
    return epsils[j];
}

reached run(const input_set& s, float lim1, float lim2, float epsil)
{
    return s.start ? run(s.m, origin{lim1, lim2}, epsil) : solve(s.m, lim1, lim2, epsil);
}

std::string fixed(double v, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

// ---- figures ---------------------------------------------------------------

constexpr int max_n = 1000;
constexpr int kept = 4; // cases kept of each way to stop, for the note check

struct figures {
    u64 runs = 0;
    u64 rootless = 0;  // dichotomy: func has one sign at both ends
    u64 reversed = 0;  // dichotomy: lim1 > lim2
    std::array<u64, max_n + 1> passes{};
    std::array<u64, 4> stops{};
    std::array<std::vector<u64>, 4> cases; // the first inputs of each way to stop
    std::int64_t worst_ulps = -1;
    u64 worst_ulps_at = 0;
    ld worst_err = 0; // over the runs with a root
    // the met runs with a root: how many, and the largest ulp of their
    // results after one pass and after more (the bound for epsil grows
    // with both)
    u64 met = 0;
    std::array<ld, 2> met_ulp{};
    u64 violations = 0;
    std::vector<std::string> first;

    void fail(const std::string& what)
    {
        if (violations++ < 10)
            first.push_back(what);
    }

    void keep(stop how, u64 i)
    {
        auto& c = cases[static_cast<std::size_t>(how)];
        if (c.size() < kept)
            c.push_back(i);
    }

    void add(const figures& o)
    {
        runs += o.runs;
        rootless += o.rootless;
        reversed += o.reversed;
        for (std::size_t k = 0; k < passes.size(); ++k)
            passes[k] += o.passes[k];
        for (std::size_t k = 0; k < 4; ++k) {
            stops[k] += o.stops[k];
            cases[k].insert(cases[k].end(), o.cases[k].begin(), o.cases[k].end());
            std::sort(cases[k].begin(), cases[k].end());
            if (cases[k].size() > kept)
                cases[k].resize(kept);
        }
        if (o.worst_ulps > worst_ulps || (o.worst_ulps == worst_ulps && o.worst_ulps_at < worst_ulps_at)) {
            worst_ulps = o.worst_ulps;
            worst_ulps_at = o.worst_ulps_at;
        }
        worst_err = std::max(worst_err, o.worst_err);
        met += o.met;
        for (std::size_t k = 0; k < 2; ++k)
            met_ulp[k] = std::max(met_ulp[k], o.met_ulp[k]);
        violations += o.violations;
        for (const auto& f : o.first)
            if (first.size() < 10)
                first.push_back(f);
    }

    int worst_n() const
    {
        for (int k = max_n; k >= 0; --k)
            if (passes[static_cast<std::size_t>(k)])
                return k;
        return 0;
    }

    int median_n() const
    {
        u64 seen = 0;
        for (int k = 0; k <= max_n; ++k) {
            seen += passes[static_cast<std::size_t>(k)];
            if (2 * seen >= runs)
                return k;
        }
        return max_n;
    }
};

std::string input_text(const input_set& s, float lim1, float lim2, float epsil)
{
    std::ostringstream t;
    t << method_name(s.m) << ", " << s.name << ", ";
    if (s.start)
        t << "start " << bits(lim1);
    else
        t << "lim1 " << bits(lim1) << " lim2 " << bits(lim2);
    t << " epsil " << bits(epsil) << std::setprecision(9) << " (" << lim1;
    if (!s.start)
        t << ", " << lim2;
    t << ", " << epsil << ")";
    return t.str();
}


// The bound for a met run of method m at epsil, for the largest ulps of
// the results seen (the bounds grow with the ulp).
ld proven(method m, float epsil, const figures& f)
{
    ld e = widen(epsil);
    ld b = 0;
    for (int k = 0; k < 2; ++k) {
        ld u = f.met_ulp[static_cast<std::size_t>(k)];
        if (u == 0)
            continue;
        float x = static_cast<float>(u * (1 << 24) / 2); // a float with that ulp
        if (m == method::dichotomy)
            b = std::max(b, bound_dichotomy(e));
        else if (m == method::iteration)
            b = std::max(b, bound_iteration(x, e, k == 0 ? 1 : 2));
        else
            b = std::max(b, bound_newton(x, e));
    }
    return b;
}

// Runs one input at every accuracy.
void check(const input_set& s, u64 i, std::array<figures, n_epsil>& fs)
{
    float lim1, lim2;
    s.at(i, lim1, lim2);
    bool with_root = s.m != method::dichotomy || static_cast<double>(func(lim1)) * func(lim2) < 0;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        figures& f = fs[j];
        float epsil = epsil_at(j);
        reached r = run(s, lim1, lim2, epsil);
        auto how = static_cast<std::size_t>(r.how);
        ++f.runs;
        ++f.passes[static_cast<std::size_t>(std::clamp(r.n, 0, max_n))];
        ++f.stops[how];
        f.keep(r.how, i);
        auto bad = [&](const std::string& what) { f.fail(what + ": " + input_text(s, lim1, lim2, epsil)); };
        if (r.how == stop::cap || r.n >= max_n)
            bad("reached the pass cap");
        if ((r.how == stop::met) != !(epsil < r.d))
            bad("stopped otherwise than its test says");
        if (s.m == method::dichotomy)
            f.reversed += lim1 > lim2;
        if (!with_root) {
            ++f.rootless;
            continue;
        }
        std::int64_t ulps = r.x == r.x ? std::abs(key(r.x) - key(root_f)) : std::int64_t{1} << 40;
        if (ulps > f.worst_ulps || (ulps == f.worst_ulps && i < f.worst_ulps_at)) {
            f.worst_ulps = ulps;
            f.worst_ulps_at = i;
        }
        ld err = std::fabs(static_cast<ld>(r.x) - root);
        f.worst_err = std::max(f.worst_err, err);
        // every bound is at least the rounding of the result (for
        // dichotomy: a result that close to the root is below 1, where
        // half an ulp is less than w), so only a larger error is compared
        if (!(err <= ulp(r.x) / 2)) {
            ld proved = s.m == method::dichotomy   ? bound_dichotomy(widen(r.d))
                        : s.m == method::iteration ? bound_iteration(r.x, widen(r.d), r.n)
                                                   : bound_newton(r.x, widen(r.d));
            if (!(err <= proved))
                bad("error " + fixed(static_cast<double>(err), 3) + " beyond the proven bound "
                    + fixed(static_cast<double>(proved), 3));
        }
        if (r.how == stop::met) {
            ++f.met;
            ld& u = f.met_ulp[r.n == 1 ? 0 : 1];
            u = std::max(u, ulp(r.x));
        }
    }
}

// ---- the note, through the routines' own output ----------------------------

const std::string note = "Погрешность недостижима в одинарной точности";

struct printed {
    std::string x;
    int n = -1;
    int notes = 0;
    bool form = false;
};

printed print_of(const input_set& s, float lim1, float lim2, float epsil)
{
    std::ostringstream caught;
    auto* old = std::cout.rdbuf(caught.rdbuf());
    report(s.m, lim1, lim2, epsil);
    std::cout.rdbuf(old);
    std::string out = caught.str();
    printed p;
    // "\n<label> = x\t<label> = fx\t<label> = n\n\n\n" and, maybe, the note and "\n\n"
    std::size_t end = out.find("\n\n\n");
    std::size_t a = out.find("= ");
    std::size_t b = out.find('\t');
    std::size_t c = out.rfind("= ", end);
    if (end == std::string::npos || a == std::string::npos || b == std::string::npos || c == std::string::npos)
        return p;
    p.x = out.substr(a + 2, b - a - 2);
    p.n = std::atoi(out.c_str() + c + 2);
    std::string rest = out.substr(end + 3);
    p.form = rest.empty() || rest == note + "\n\n";
    p.notes = rest.empty() ? 0 : 1;
    return p;
}

// Runs the routine itself for the kept cases of each way to stop and an
// even sample of each set, and compares its output with the passes.
u64 check_notes(const input_set& s, u64 stride, const std::array<figures, n_epsil>& got, figures& f)
{
    u64 done = 0;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        std::vector<u64> chosen;
        for (const auto& c : got[j].cases)
            chosen.insert(chosen.end(), c.begin(), c.end());
        const u64 even = 2000;
        for (u64 t = 0; t < even; ++t)
            chosen.push_back(std::min(s.size - 1, t * (s.size / stride / even + 1) * stride));
        float epsil = epsil_at(j);
        for (u64 i : chosen) {
            float lim1, lim2;
            s.at(i, lim1, lim2);
            reached r = run(s, lim1, lim2, epsil);
            printed p = print_of(s, lim1, lim2, epsil);
            std::ostringstream x;
            x << r.x;
            ++done;
            auto bad = [&](const std::string& what) { f.fail(what + ": " + input_text(s, lim1, lim2, epsil)); };
            if (!p.form)
                bad("the routine's output is not a result line and at most the note");
            else if (p.x != x.str() || p.n != r.n)
                bad("the routine printed " + p.x + ", N = " + std::to_string(p.n) + " where its passes reached "
                    + x.str() + " in " + std::to_string(r.n));
            else if ((p.notes == 1) != (r.how != stop::met))
                bad(p.notes ? "the note is printed although the test was met" : "the note is missing although the test was not met");
        }
    }
    return done;
}

// ---- running it all --------------------------------------------------------

struct task {
    std::size_t set;
    u64 from, to; // indices, every stride-th from from
};


std::string ulps_text(const figures& f)
{
    return f.worst_ulps < 0 ? "—" : f.worst_ulps >= (std::int64_t{1} << 40) ? "NaN" : std::to_string(f.worst_ulps);
}

std::string bound_text(method m, float epsil, const figures& f)
{
    if (f.met == 0)
        return "—";
    ld b = proven(m, epsil, f);
    return std::isfinite(b) ? fixed(static_cast<double>(b), 3) : "none";
}

} // namespace

int main(int argc, char** argv)
{
    u64 stride = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool record = false;
    std::string top = ROOTS_SOURCE_DIR;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--stride" && k + 1 < argc)
            stride = std::max<u64>(1, std::strtoull(argv[++k], nullptr, 10));
        else if (a == "--threads" && k + 1 < argc)
            threads = std::max(1u, static_cast<unsigned>(std::atoi(argv[++k])));
        else if (a == "--full") {
            record = true;
            if (k + 1 < argc && argv[k + 1][0] != '-')
                top = argv[++k];
        } else {
            std::cerr << "usage: verify [--stride k] [--threads n] [--full [source folder]]\n";
            return 2;
        }
    }
    if (record && stride != 1 && top == ROOTS_SOURCE_DIR) {
        std::cerr << "verify: only a full run (stride 1) writes the record in the sources\n";
        return 2;
    }
    // the routines' texts in UTF-8, whatever the locale of the caller
    setenv("LC_ALL", "C", 1);

    // the float root is the correct rounding
    float below = std::nextafter(root_f, 0.0f), above = std::nextafter(root_f, 2.0f);
    if (!(std::fabs(root - (static_cast<ld>(below) + root_f) / 2) > 1e-12L
          && std::fabs(root - (static_cast<ld>(above) + root_f) / 2) > 1e-12L
          && std::fabs(root - root_f) < std::fabs(root - below) && std::fabs(root - root_f) < std::fabs(root - above))) {
        std::cerr << "verify: the float root is not the correct rounding\n";
        return 1;
    }
    reach();

    auto all = sets();
    std::vector<task> tasks;
    u64 total = 0;
    for (std::size_t s = 0; s < all.size(); ++s) {
        u64 size = all[s].size;
        // the sample is cut down by the stride; a sweep takes every stride-th float and its last
        u64 n = all[s].at == sample_pair ? size / stride : size;
        u64 step = all[s].at == sample_pair ? 1 : stride;
        u64 chunk = step * 4096;
        for (u64 from = 0; from < n; from += chunk)
            tasks.push_back({s, from, std::min(n, from + chunk)});
        total += (n + step - 1) / step;
        if (step > 1 && (n - 1) % step)
            tasks.push_back({s, n - 1, n}), ++total;
    }
    total *= n_epsil;

    std::vector<std::array<figures, n_epsil>> got(all.size());
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::atomic<u64> done{0};
    auto t0 = std::chrono::steady_clock::now();
    auto work = [&] {
        std::vector<std::array<figures, n_epsil>> mine(all.size());
        for (std::size_t t; (t = next++) < tasks.size();) {
            const task& w = tasks[t];
            const input_set& s = all[w.set];
            u64 step = s.at == sample_pair ? 1 : stride;
            u64 k = 0;
            for (u64 i = w.from; i < w.to; i += step, ++k)
                check(s, i, mine[w.set]);
            done += k * n_epsil;
        }
        std::lock_guard<std::mutex> g(lock);
        for (std::size_t s = 0; s < all.size(); ++s)
            for (std::size_t j = 0; j < n_epsil; ++j)
                got[s][j].add(mine[s][j]);
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < threads; ++k)
        pool.emplace_back(work);
    bool bar = isatty(2);
    while (bar) {
        u64 d = done;
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        int width = 40, full = static_cast<int>(width * static_cast<double>(d) / static_cast<double>(total));
        std::fprintf(stderr, "\r[%s%s] %5.1f%%  %.0f s ", std::string(static_cast<std::size_t>(full), '#').c_str(),
                     std::string(static_cast<std::size_t>(width - full), '.').c_str(), 100.0 * static_cast<double>(d) / static_cast<double>(total), secs);
        if (d >= total)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    for (auto& t : pool)
        t.join();
    if (bar)
        std::fputc('\n', stderr);

    figures notes;
    u64 noted = 0;
    for (std::size_t s = 0; s < all.size(); ++s)
        if (!all[s].start)
            noted += check_notes(all[s], all[s].at == sample_pair ? 1 : stride, got[s], notes);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // the full table
    std::ostringstream t;
    u64 runs = 0, violations = notes.violations;
    t << "| method | cases | epsil | runs | N worst | N median | test met | repeated value | two-value cycle | pass cap | "
         "worst ulps | worst error | proven bound when met |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t s = 0; s < all.size(); ++s)
        for (std::size_t j = 0; j < n_epsil; ++j) {
            const figures& f = got[s][j];
            runs += f.runs;
            violations += f.violations;
            t << "| " << method_name(all[s].m) << " | " << all[s].name << " | " << epsil_texts[j] << " | " << f.runs
              << " | " << f.worst_n() << " | " << f.median_n();
            for (u64 k : f.stops)
                t << " | " << k;
            t << " | " << ulps_text(f) << " | " << (f.worst_ulps < 0 ? "—" : fixed(static_cast<double>(f.worst_err), 3))
              << " | " << bound_text(all[s].m, epsil_at(j), f) << " |\n";
        }
    std::ostringstream listed;
    for (std::size_t s = 0; s < all.size(); ++s)
        for (std::size_t j = 0; j < n_epsil; ++j)
            for (const auto& v : got[s][j].first)
                listed << "violation: " << v << '\n';
    for (const auto& v : notes.first)
        listed << "violation: " << v << '\n';
    std::cout << listed.str();

    // the short table: each method over all its cases
    // the short table: each method over all its cases; the body, then the
    // head in English and in Russian
    std::ostringstream brief;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        brief << "| " << epsil_texts[j];
        u64 unmet = 0;
        for (method m : {method::dichotomy, method::iteration, method::newton}) {
            figures sum;
            for (std::size_t s = 0; s < all.size(); ++s)
                if (all[s].m == m)
                    sum.add(got[s][j]);
            unmet += sum.runs - sum.stops[0];
            brief << " | " << sum.worst_n() << " / " << sum.median_n() << " | " << ulps_text(sum);
        }
        brief << " | " << unmet << " |\n";
    }

    std::cout << t.str() << '\n'
              << runs << " runs, " << noted << " checked through the routines' output, " << violations
              << " violations, " << fixed(secs, 4) << " s on " << threads << " threads, stride " << stride << '\n';

    if (record) {
        std::ostringstream doc;
        doc << "# Verification of the three methods\n\n"
               "Written by `build/default/bench/verify --full` (source `bench/verify.cpp`), which runs the\n"
               "program's own passes (`dichotomy_passes`, `iteration_passes`, `newton_passes`, which the\n"
               "method routines call) on every case below, on all cores. Do not edit it by hand: a change to\n"
               "`src/roots/` needs a new full run, and CI fails until this record is made from the sources\n"
               "there.\n\n"
               "Made from these sources (`sha256sum src/roots/*`):\n\n";
        std::istringstream lines(roots_sources);
        for (std::string line; std::getline(lines, line);)
            doc << "    " << line << '\n';
        doc << "\n## Cases\n\n"
               "| method | cases | inputs | rootless | reversed |\n|---|---|---|---|---|\n";
        for (std::size_t s = 0; s < all.size(); ++s) {
            const figures& f = got[s][0];
            doc << "| " << method_name(all[s].m) << " | " << all[s].name << " | " << f.runs << " | "
                << (all[s].m == method::dichotomy ? std::to_string(f.rootless) : "—") << " | "
                << (all[s].m == method::dichotomy ? std::to_string(f.reversed) : "—") << " |\n";
        }
        doc << "\nEach at the accuracies " ;
        for (std::size_t j = 0; j < n_epsil; ++j)
            doc << (j ? ", " : "") << epsil_texts[j];
        doc << " (read as floats, as the program reads them).\nThe sampled intervals are " << pairs
            << " accepted pairs (0 <= lim1 < 1, 0 < lim2 <= 1, either order), seed " << seed
            << ", each end drawn evenly among the floats or evenly in value, by turns; iteration and Newton start\n"
               "from them as their routines do. In all: "
            << runs << " runs, " << noted << " of them also through the method routines' printed output, "
            << fixed(secs, 4) << " s on " << threads << " threads"
            << (stride == 1 ? std::string() : ", every " + std::to_string(stride) + "th float only") << ".\n\n"
            << "## Result\n\n";
        if (violations == 0)
            doc << "No violations. No run reached the 1000-pass cap; every error is within its proven bound; the note "
                   "\"Погрешность недостижима в одинарной точности\" was printed exactly when the stop test was "
                   "not met, and the routines printed what their passes reached, in every run checked through them.\n\n";
        else
            doc << violations << " violations; the first of them:\n\n" << listed.str() << '\n';
        doc << 
               "Per method, cases and accuracy: the passes N (worst and median); how the runs stopped; the worst\n"
               "distance of the result from the correctly rounded float root "
            << std::setprecision(9) << root_f << " (" << bits(root_f) << ", from ln(1 + sqrt 2) = "
            << std::setprecision(19) << root
            << "... in long double), in ulps and as an error; and the largest error bound\n"
               "that the proof below gives for a run that met its test. Dichotomy's errors and ulps are over\n"
               "the intervals with a root (func of opposite signs at the ends); the rootless ones\n"
               "count only for passes and stops. A repeated value of dichotomy is a midpoint that rounded onto\n"
               "an end of its interval.\n\n"
            << t.str()
            << "\n## The bounds\n\n"
               "Every run is checked against its bound, computed from its own last difference d (which holds\n"
               "after any pass); for a met test d <= epsil gives the column above. f' = e^x + e^-x.\n\n"
               "- Dichotomy: near the root the computed func differs from f by at most 2^-23 + 2^-26 (the\n"
               "  exponentials rounded to float; the subtraction is exact), and f' >= 2 sqrt 2 (1 - 1e-7) there, so func has\n"
               "  the sign of f beyond w = 4.74e-8 of the root. With func of opposite signs at the ends, the\n"
               "  passes keep them opposite, the root stays within w of the interval, and the result (its last\n"
               "  midpoint, now an end): |x - r| <= |b - a| + w <= epsil (1 + 2^-23) + w.\n"
               "- Simple iteration: phi'(x) = -1/(2e^x + 1); from the start (>= -2) |phi'| <= q0 = 0.787, after\n"
               "  the first pass (x > ln 2) |phi'| <= q = 1/5. With rho = half an ulp of x_n plus 2^-24 q (the\n"
               "  rounded e^-x through the logarithm): |x_n - r| <= (q |x_n - x_(n-1)| + rho) / (1 - q), so\n"
               "  epsil/4 + 5.2e-8 for a met test after the first pass; for epsil 0 it leaves only the\n"
               "  correctly rounded root.\n"
               "- Newton's method: the step s(x) = f/f' = (sinh x - 1)/cosh x rises from -sqrt 2 at -r to 1, and\n"
               "  the computed step is within sigma = 2^-24 (1 + |s|) of it. A stop test met with d bounds\n"
               "  |s(x_(n-1))| <= e' = d + sigma + ulp/2, which for e' < 1 puts x_(n-1) in [s^-1(-e'), s^-1(e')];\n"
               "  the exact Newton value x - s(x) of that interval lies within M(e') of the root (computed at its\n"
               "  ends and at 0), and |x_n - r| <= M(e') + sigma + ulp/2. No bound follows for e' >= 1 (\"none\").\n";
        std::ofstream(top + "/docs/verification.md") << doc.str();
        const std::string rule = "|---|---|---|---|---|---|---|---|\n";
        std::string en = "| epsil | dichotomy: N worst / median | ulps | iteration: N worst / median | ulps | "
                         "Newton: N worst / median | ulps | runs not meeting the test |\n"
                         + rule + brief.str()
                         + "\nN: passes, worst and median; ulps: the worst distance from the correctly rounded root "
                           "(for dichotomy on the intervals with a root). "
                         + (violations == 0 ? std::string("No run reached the 1000-pass cap, and the note was printed "
                                                          "exactly when the test was not met. ")
                                            : std::to_string(violations) + " violations. ")
                         + "Made by `build/default/bench/verify --full` over " + std::to_string(runs) + " runs.\n";
        std::string ru = "| epsil | дихотомия: N наибольшее / медиана | ulp | простые итерации: N наибольшее / медиана | ulp | "
                         "Ньютон: N наибольшее / медиана | ulp | прогонов, где условие не выполнено |\n"
                         + rule + brief.str()
                         + "\nN — число итераций, наибольшее и медиана; ulp — наибольшее расстояние от правильно "
                           "округлённого корня в единицах последнего разряда (для дихотомии — на отрезках с корнем). "
                         + (violations == 0 ? std::string("Ни один прогон не дошёл до предела в 1000 итераций, а "
                                                          "сообщение о недостижимой погрешности выводилось ровно тогда, "
                                                          "когда условие остановки не выполнено. ")
                                            : std::to_string(violations) + " нарушений. ")
                         + "Получено командой `build/default/bench/verify --full` по " + std::to_string(runs)
                         + " прогонам.\n";
        replace_between(top + "/README.md", "<!-- verification table -->", "<!-- end of verification table -->", en);
        replace_between(top + "/README.ru.md", "<!-- verification table -->", "<!-- end of verification table -->", ru);
    }
    return violations ? 1 : 0;
}
