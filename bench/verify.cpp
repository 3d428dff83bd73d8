// Runs the program's own passes of the three methods for every float
// start a user can give, at a range of accuracies, and checks what they
// reach:
//   - no run reaches the 1000-pass cap;
//   - every run's error against the root stays within the bound proved
//     from its stop test (see `proofs` below);
//   - the method routines print the result line of their passes, with the
//     note "Погрешность недостижима в одинарной точности" exactly when the
//     stop test was not met (checked through their real output on a sample
//     of the cases with an interval).
// Any violation is printed with the exact input as a float bit pattern,
// and the exit status is 1.
//
// The passes do not depend on the accuracy until they stop, so each input
// is run once, at the accuracy -1 that no pass meets, with a watcher that
// keeps every pass; the result at each accuracy is the first pass whose d
// meets it, or else where that run stopped. On a sample, the passes are
// also run at each accuracy and must give exactly that.
//
// Usage: verify [--stride k] [--threads n] [--goal minutes] [--full [folder] | --time [folder]]
//   --stride k   every k-th float of each sweep and 1/k of the sample
//   --goal m     fail when a full run at this run's rate would take longer
//   --full       write docs/verification.md and the short table in
//                README.md and README.ru.md (in the sources: only from a
//                full run; a folder after it gets them instead)
//   --time       a full run that only enters its time, for its number of
//                threads, in the record's timing table

#include "markers.h"
#include "roots/bounds.h"
#include "roots/roots.h"
#include "roots/names.h"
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
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace roots;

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

std::string fixed(double v, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

// ---- the root --------------------------------------------------------------

// ln(1 + sqrt 2) in long double (64-bit significand), and the float
// nearest to it. The long double lies 2.7e-8 from the nearest midpoint
// between floats, far beyond its own error, so the rounding is the
// correct one; main checks that distance.
const ld root = std::log(1 + std::sqrt(2.0L));
const float root_f = static_cast<float>(root);

// ---- proven bounds ---------------------------------------------------------

// The proofs, as the record states them; the code below computes what
// they say.
const char* const proofs = R"(Every run is checked against its bound, computed from its own last difference d (which holds
after any pass); for a met test d <= epsil gives the column above. f' = e^x + e^-x, r the root.
fexp(x) is e^x rounded to float: relative error at most 2^-24 (the double exp's own error, below
2^-52, is covered by a relative margin of 1e-6). The stop test compares d, the difference rounded
to float, so the difference itself is at most d (1 + 2^-23).

- Dichotomy: near the root the computed func differs from f by at most 2^-23 + 2^-26 (half an
  ulp of e^x in [2, 4) and of e^-x in [1/4, 1/2); the subtraction is exact and rounding keeps
  the sign), and f' >= 2 sqrt 2 there, so func has the sign of f beyond w = 4.74e-8 of the root.
  With func of opposite signs at the ends, every pass keeps them opposite at a and b (unless func
  is exactly 0 at a midpoint, which a run would show as a violation), so the root stays within w
  of the interval, and the result, its last midpoint and now one of its ends, has
  |x - r| <= |b - a| + w <= epsil (1 + 2^-23) + w.
- Simple iteration: phi(x) = ln(2 + e^-x), phi'(x) = -1/(2e^x + 1). From the start (>= -2) on the
  way to the root |phi'| <= q0 = 1/(2e^-2 + 1) = 0.787; every later approximation is above ln 2
  (phi > ln 2), where |phi'| <= q = 1/5. A pass computes x_n = phi(x_(n-1)) + rho, with rho at
  most half an ulp of x_n plus the rounding of e^-x carried through the logarithm (2^-24 q).
  Then |x_n - r| <= q |x_(n-1) - r| + rho <= q (|x_n - x_(n-1)| + |x_n - r|) + rho, so
  |x_n - r| <= (q |x_n - x_(n-1)| + rho) / (1 - q): epsil/4 + 5.2e-8 for a met test after the
  first pass; for epsil 0 it leaves only the correctly rounded root.
- Newton's method: the step s(x) = f/f' = (sinh x - 1)/cosh x rises from -sqrt 2 at x = -r to 1
  at infinity, and lies in (-sqrt 2, -1) below -r. The computed step is within
  sigma = 2^-24 (1 + |s|) of it (the rounded exponentials in f and f'), and storing x_n adds half
  an ulp. So the stop test's difference bounds |s(x_(n-1))| <= e' = d + sigma + ulp/2, which for
  e' < 1 puts x_(n-1) in [s^-1(-e'), s^-1(e')]; the exact Newton value x - s(x) of any point there
  lies within M(e') of the root (N - r falls on (0, r), rises on (r, oo) and on (-r, 0), so its
  largest size is at an end or at 0), and |x_n - r| <= M(e') + sigma + ulp/2. No bound follows
  for e' >= 1 ("none").
)";

// ---- what is run -----------------------------------------------------------

// One set of cases: the inputs by index.
struct input_set {
    method m;
    const char* name;
    u64 size;
    // the inputs of case i: an interval, or a start in lim1 (lim2 unused)
    void (*at)(u64 i, float& lim1, float& lim2);
    bool start;  // lim1 is the start value itself (no routine can be called)
    bool sample; // drawn at random, not every float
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
        {method::iteration, "every float start in [-2, func(1)]", starts, every_start, true, false},
        {method::newton, "every float start in [-2, func(1)]", starts, every_start, true, false},
        {method::newton, "start func(lim1), every float lim1 in [0, 1)", unit, every_lim1, false, false},
        {method::dichotomy, "every float lim1 in [0, 1), lim2 = 1", unit, every_lim1, false, false},
        {method::dichotomy, "lim1 = 0, every float lim2 in (0, 1]", unit, every_lim2, false, false},
        {method::dichotomy, "sampled intervals", pairs, sample_pair, false, true},
        {method::iteration, "sampled intervals", pairs, sample_pair, false, true},
        {method::newton, "sampled intervals", pairs, sample_pair, false, true},
    };
}

origin origin_of(const input_set& s, float lim1, float lim2)
{
    return s.start ? origin{lim1, lim2} : start(s.m, lim1, lim2);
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

// The accuracies from the coarsest to the finest: each meets its pass no
// earlier than the one before it.
const std::array<std::size_t, n_epsil> coarse_first = [] {
    std::array<std::size_t, n_epsil> o{};
    for (std::size_t j = 0; j < n_epsil; ++j)
        o[j] = j;
    std::sort(o.begin(), o.end(), [](std::size_t a, std::size_t b) { return epsils[a] > epsils[b]; });
    return o;
}();

// Every pass of one run at the accuracy -1, which no pass meets.
struct trace {
    std::array<float, max_passes> x, d;
    reached last;
};

void follow(method m, origin o, trace& t)
{
    t.last = run(m, o, -1.0f, [&](const pass& p) {
        t.x[static_cast<std::size_t>(p.n - 1)] = p.x;
        t.d[static_cast<std::size_t>(p.n - 1)] = p.d;
    });
}

// What the passes reach at each accuracy: the first pass whose d meets it,
// else where the run stopped.
void derive(const trace& t, std::array<reached, n_epsil>& at)
{
    int k = 1;
    for (std::size_t j : coarse_first) {
        float e = epsils[j];
        while (k < t.last.n && e < t.d[static_cast<std::size_t>(k - 1)])
            ++k;
        float d = t.d[static_cast<std::size_t>(k - 1)];
        at[j] = !(e < d) ? reached{t.x[static_cast<std::size_t>(k - 1)], d, k, stop::met} : t.last;
    }
}

bool same(const reached& a, const reached& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x)
           && std::bit_cast<std::uint32_t>(a.d) == std::bit_cast<std::uint32_t>(b.d) && a.n == b.n && a.how == b.how;
}

// ---- figures ---------------------------------------------------------------

constexpr int kept = 4; // inputs kept of each way to stop, for the checks through the routines

struct figures {
    u64 runs = 0;
    u64 rootless = 0;   // dichotomy: the interval does not hold the root
    u64 misleading = 0; // dichotomy: the signs of func at its ends say otherwise
    u64 reversed = 0;   // dichotomy: lim1 > lim2
    std::array<u64, max_passes + 1> passes{};
    std::array<u64, 4> stops{};
    std::array<std::vector<u64>, 4> cases; // the first inputs of each way to stop
    std::vector<u64> misled;               // the first misleading intervals
    std::int64_t worst_ulps = -1;
    u64 worst_ulps_at = 0;
    ld worst_err = 0; // over the runs that the proof covers
    // the met runs with a root: how many, and their largest bound
    u64 met = 0;
    ld met_bound = 0;
    u64 violations = 0;
    std::vector<std::string> first;

    void fail(const std::string& what)
    {
        if (violations++ < 10)
            first.push_back(what);
    }

    static void keep(std::vector<u64>& c, u64 i)
    {
        if (c.size() < kept)
            c.push_back(i);
    }

    static void merge(std::vector<u64>& c, const std::vector<u64>& o)
    {
        c.insert(c.end(), o.begin(), o.end());
        std::sort(c.begin(), c.end());
        if (c.size() > kept)
            c.resize(kept);
    }

    void add(const figures& o)
    {
        runs += o.runs;
        rootless += o.rootless;
        misleading += o.misleading;
        reversed += o.reversed;
        for (std::size_t k = 0; k < passes.size(); ++k)
            passes[k] += o.passes[k];
        for (std::size_t k = 0; k < 4; ++k) {
            stops[k] += o.stops[k];
            merge(cases[k], o.cases[k]);
        }
        merge(misled, o.misled);
        if (o.worst_ulps > worst_ulps || (o.worst_ulps == worst_ulps && o.worst_ulps_at < worst_ulps_at)) {
            worst_ulps = o.worst_ulps;
            worst_ulps_at = o.worst_ulps_at;
        }
        worst_err = std::max(worst_err, o.worst_err);
        met += o.met;
        met_bound = std::max(met_bound, o.met_bound);
        violations += o.violations;
        for (const auto& f : o.first)
            if (first.size() < 10)
                first.push_back(f);
    }

    int worst_n() const
    {
        for (int k = max_passes; k >= 0; --k)
            if (passes[static_cast<std::size_t>(k)])
                return k;
        return 0;
    }

    int median_n() const
    {
        u64 seen = 0;
        for (int k = 0; k <= max_passes; ++k) {
            seen += passes[static_cast<std::size_t>(k)];
            if (2 * seen >= runs)
                return k;
        }
        return max_passes;
    }
};

using by_epsil = std::array<figures, n_epsil>;

std::string input_text(const input_set& s, float lim1, float lim2, float epsil)
{
    std::ostringstream t;
    t << info(s.m).name << ", " << s.name << ", ";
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

// Checks one input at every accuracy.
void check(const input_set& s, u64 i, trace& t, by_epsil& fs)
{
    float lim1, lim2;
    s.at(i, lim1, lim2);
    follow(s.m, origin_of(s, lim1, lim2), t);
    std::array<reached, n_epsil> at;
    derive(t, at);
    bool dich = s.m == method::dichotomy;
    // the proof covers every start of the other two, and the intervals
    // whose computed end signs differ
    bool covered = !dich || static_cast<double>(func(lim1)) * func(lim2) < 0;
    bool holds = !dich || (std::min(lim1, lim2) < root && root < std::max(lim1, lim2));
    // what depends on the pass alone, worked out once for each pass that
    // some accuracy ends on
    int at_pass = 0;
    std::int64_t ulps = 0;
    ld err = 0, proved = 0;
    std::string beyond;
    for (std::size_t j : coarse_first) {
        figures& f = fs[j];
        float epsil = epsils[j];
        const reached& r = at[j];
        ++f.runs;
        ++f.passes[static_cast<std::size_t>(std::clamp(r.n, 0, max_passes))];
        ++f.stops[static_cast<std::size_t>(r.how)];
        f.keep(f.cases[static_cast<std::size_t>(r.how)], i);
        auto bad = [&](const std::string& what) { f.fail(what + ": " + input_text(s, lim1, lim2, epsil)); };
        if (r.how == stop::cap || r.n >= max_passes)
            bad("reached the pass cap");
        if ((r.how == stop::met) != !(epsil < r.d))
            bad("stopped otherwise than its test says");
        if (dich) {
            f.reversed += lim1 > lim2;
            f.rootless += !holds;
            if (holds != covered) {
                ++f.misleading;
                f.keep(f.misled, i);
            }
        }
        if (!covered)
            continue;
        if (r.n != at_pass) {
            at_pass = r.n;
            ulps = r.x == r.x ? std::abs(key(r.x) - key(root_f)) : std::int64_t{1} << 40;
            err = std::fabs(static_cast<ld>(r.x) - root);
            beyond.clear();
            proved = roots::bound(s.m, r.x, r.d, r.n, true);
            if (!(err <= proved)) {
                beyond = "error " + fixed(static_cast<double>(err), 3) + " beyond the proven bound "
                         + fixed(static_cast<double>(proved), 3);
            }
        }
        if (!beyond.empty())
            bad(beyond);
        if (ulps > f.worst_ulps || (ulps == f.worst_ulps && i < f.worst_ulps_at)) {
            f.worst_ulps = ulps;
            f.worst_ulps_at = i;
        }
        f.worst_err = std::max(f.worst_err, err);
        if (r.how == stop::met) {
            ++f.met;
            f.met_bound = std::max(f.met_bound, proved);
        }
    }
}

// ---- through the routines --------------------------------------------------

std::string caught(void (*write)(const input_set&, float, float, float, const reached&), const input_set& s,
                   float lim1, float lim2, float epsil, const reached& r)
{
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    write(s, lim1, lim2, epsil, r);
    std::cout.rdbuf(old);
    return out.str();
}

// What the routine prints, and what it must print for what its passes reached.
void routine(const input_set& s, float lim1, float lim2, float epsil, const reached&)
{
    report(s.m, lim1, lim2, epsil);
}

void expected(const input_set&, float, float, float, const reached& r)
{
    show_result(r.x, func(r.x), r.n);
    if (r.how != stop::met)
        show_limit();
}

// For the kept inputs of each way to stop and an even sample of each set:
// the passes run at each accuracy must give what was derived, and the
// routines (where an interval can be given to them) must print the result
// line of it, with the note exactly when the test was not met.
u64 cross_check(const input_set& s, u64 stride, const by_epsil& got, figures& f)
{
    std::vector<u64> chosen;
    for (const auto& g : got)
        for (const auto& c : g.cases)
            chosen.insert(chosen.end(), c.begin(), c.end());
    const u64 even = 2000;
    for (u64 t = 0; t < even; ++t)
        chosen.push_back(std::min(s.size - 1, t * (s.size / stride / even + 1) * stride));
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    u64 done = 0;
    trace t;
    for (u64 i : chosen) {
        float lim1, lim2;
        s.at(i, lim1, lim2);
        origin o = origin_of(s, lim1, lim2);
        follow(s.m, o, t);
        std::array<reached, n_epsil> at;
        derive(t, at);
        for (std::size_t j = 0; j < n_epsil; ++j) {
            float epsil = epsils[j];
            auto bad = [&](const std::string& what) { f.fail(what + ": " + input_text(s, lim1, lim2, epsil)); };
            reached r = run(s.m, o, epsil);
            if (!same(r, at[j]))
                bad("the passes at this accuracy end otherwise than derived from the run at -1");
            if (s.start)
                continue;
            ++done;
            if (caught(routine, s, lim1, lim2, epsil, r) != caught(expected, s, lim1, lim2, epsil, r))
                bad("the routine does not print the result line of its passes, with the note exactly when unmet");
        }
    }
    return done;
}

// ---- running it all --------------------------------------------------------

struct options {
    u64 stride = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    double goal_minutes = 0; // 0: none
    bool record = false;     // --full
    bool timing = false;     // --time
    std::string top = ROOTS_SOURCE_DIR;
};

struct outcome {
    std::vector<input_set> all;
    std::vector<by_epsil> got;
    figures through; // what the cross-check found
    u64 noted = 0;   // runs checked through the routines
    u64 runs = 0;
    u64 violations = 0;
    double secs = 0;
    double full_secs = 0; // a full run at this rate
};

struct task {
    std::size_t set;
    u64 from, to; // indices, every step-th from from
};

outcome verify(const options& o)
{
    outcome res;
    res.all = sets();
    const auto& all = res.all;
    std::vector<task> tasks;
    u64 total = 0, full = 0;
    for (std::size_t s = 0; s < all.size(); ++s) {
        u64 size = all[s].size;
        // the sample is cut down by the stride; a sweep takes every stride-th float and its last
        u64 n = all[s].sample ? size / o.stride : size;
        u64 step = all[s].sample ? 1 : o.stride;
        u64 chunk = step * 4096;
        for (u64 from = 0; from < n; from += chunk)
            tasks.push_back({s, from, std::min(n, from + chunk)});
        total += (n + step - 1) / step;
        full += size;
        if (step > 1 && (n - 1) % step)
            tasks.push_back({s, n - 1, n}), ++total;
    }

    res.got.resize(all.size());
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::atomic<u64> done{0};
    auto t0 = std::chrono::steady_clock::now();
    auto work = [&] {
        std::vector<by_epsil> mine(all.size());
        trace t;
        for (std::size_t k; (k = next++) < tasks.size();) {
            const task& w = tasks[k];
            const input_set& s = all[w.set];
            u64 step = s.sample ? 1 : o.stride;
            u64 c = 0;
            for (u64 i = w.from; i < w.to; i += step, ++c)
                check(s, i, t, mine[w.set]);
            done += c;
        }
        std::lock_guard<std::mutex> g(lock);
        for (std::size_t s = 0; s < all.size(); ++s)
            for (std::size_t j = 0; j < n_epsil; ++j)
                res.got[s][j].add(mine[s][j]);
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < o.threads; ++k)
        pool.emplace_back(work);
    bool bar = isatty(2);
    while (bar) {
        u64 d = done;
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        int width = 40, part = static_cast<int>(width * static_cast<double>(d) / static_cast<double>(total));
        std::fprintf(stderr, "\r[%s%s] %5.1f%%  %.0f s ", std::string(static_cast<std::size_t>(part), '#').c_str(),
                     std::string(static_cast<std::size_t>(width - part), '.').c_str(),
                     100.0 * static_cast<double>(d) / static_cast<double>(total), secs);
        if (d >= total)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    for (auto& t : pool)
        t.join();
    if (bar)
        std::fputc('\n', stderr);
    double sweep = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    for (std::size_t s = 0; s < all.size(); ++s)
        res.noted += cross_check(all[s], all[s].sample ? 1 : o.stride, res.got[s], res.through);
    res.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // the cross-check takes the same time whatever the stride
    res.full_secs = sweep * static_cast<double>(full) / static_cast<double>(total) + (res.secs - sweep);
    res.violations = res.through.violations;
    for (const auto& g : res.got)
        for (const auto& f : g) {
            res.runs += f.runs;
            res.violations += f.violations;
        }
    return res;
}

// ---- the tables and the record ---------------------------------------------

// Dichotomy's worst ulps are over the intervals run, not over every
// interval (there are too many): "at least" that many.
std::string ulps_text(const figures& f, method m)
{
    if (f.worst_ulps < 0)
        return "—";
    if (f.worst_ulps >= (std::int64_t{1} << 40))
        return "NaN";
    return (m == method::dichotomy ? "≥ " : "") + std::to_string(f.worst_ulps);
}

std::string bound_text(const figures& f)
{
    if (f.met == 0)
        return "—";
    return std::isfinite(f.met_bound) ? fixed(static_cast<double>(f.met_bound), 3) : "none";
}

std::string full_table(const outcome& res)
{
    std::ostringstream t;
    t << "| method | cases | epsil | runs | N worst | N median | test met | repeated value | two-value cycle | pass cap | "
         "worst ulps | worst error | proven bound when met |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t s = 0; s < res.all.size(); ++s)
        for (std::size_t j = 0; j < n_epsil; ++j) {
            const figures& f = res.got[s][j];
            method m = res.all[s].m;
            t << "| " << info(m).name << " | " << res.all[s].name << " | " << epsil_texts[j] << " | " << f.runs
              << " | " << f.worst_n() << " | " << f.median_n();
            for (u64 k : f.stops)
                t << " | " << k;
            t << " | " << ulps_text(f, m) << " | " << (f.worst_ulps < 0 ? "—" : fixed(static_cast<double>(f.worst_err), 3))
              << " | " << bound_text(f) << " |\n";
        }
    return t.str();
}

std::string violations_text(const outcome& res)
{
    std::ostringstream listed;
    for (const auto& g : res.got)
        for (const auto& f : g)
            for (const auto& v : f.first)
                listed << "violation: " << v << '\n';
    for (const auto& v : res.through.first)
        listed << "violation: " << v << '\n';
    return listed.str();
}

// The short table's body: each method over all its cases.
std::string brief_table(const outcome& res)
{
    std::ostringstream brief;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        brief << "| " << epsil_texts[j];
        u64 unmet = 0;
        for (const auto& mi : methods) {
            figures sum;
            for (std::size_t s = 0; s < res.all.size(); ++s)
                if (res.all[s].m == mi.m)
                    sum.add(res.got[s][j]);
            unmet += sum.runs - sum.stops[0];
            brief << " | " << sum.worst_n() << " / " << sum.median_n() << " | " << ulps_text(sum, mi.m);
        }
        brief << " | " << unmet << " |\n";
    }
    return brief.str();
}

const char* const timing_from = "<!-- timing -->";
const char* const timing_to = "<!-- end of timing -->";

// The timing table: a row for each number of threads a full run was made
// on, this one's replacing any of the same number.
std::string timing_rows(const std::string& record, const outcome& res, unsigned threads)
{
    std::map<unsigned, std::string> rows;
    std::size_t a = record.find(timing_from), b = record.find(timing_to);
    if (a != std::string::npos && b != std::string::npos) {
        std::istringstream lines(record.substr(a, b - a));
        for (std::string line; std::getline(lines, line);) {
            unsigned n = 0;
            if (std::sscanf(line.c_str(), "| %u |", &n) == 1)
                rows[n] = line;
        }
    }
    rows[threads] = "| " + std::to_string(threads) + " | " + fixed(res.secs, 4) + " s | " + fixed(res.secs / 60, 3) + " min |";
    std::string t = "| threads | full run | |\n|---|---|---|\n";
    for (const auto& [n, row] : rows)
        t += row + "\n";
    return t;
}

std::string record_text(const outcome& res, const options& o)
{
    std::ostringstream doc;
    doc << "# Verification of the three methods\n\n"
           "Written by `build/default/bench/verify --full` (source `bench/verify.cpp`), which runs the\n"
           "program's own passes (`run` in `src/roots/passes.h`, which the method routines call) on\n"
           "every case below, on all the threads it is given. Do not edit it by hand: a change to the\n"
           "files below needs a new full run, and CI fails until this record is made from them.\n\n"
           "Made from the files that hold the arithmetic (`cmake -DTOP=. -P bench/sources.cmake`):\n\n";
    std::istringstream lines(roots_sources);
    for (std::string line; std::getline(lines, line);)
        doc << "    " << line << '\n';
    doc << "\n## Cases\n\n"
           "| method | cases | inputs | without the root | computed end signs say otherwise | reversed |\n"
           "|---|---|---|---|---|---|\n";
    for (std::size_t s = 0; s < res.all.size(); ++s) {
        const figures& f = res.got[s][0];
        bool dich = res.all[s].m == method::dichotomy;
        doc << "| " << info(res.all[s].m).name << " | " << res.all[s].name << " | " << f.runs << " | "
            << (dich ? std::to_string(f.rootless) : "—") << " | " << (dich ? std::to_string(f.misleading) : "—")
            << " | " << (dich ? std::to_string(f.reversed) : "—") << " |\n";
    }
    doc << "\nAn interval holds the root when it lies strictly between its ends. The computed signs of func\n"
           "at the ends say otherwise for an interval that holds the root while func rounds to the same\n"
           "sign at both ends, or that does not hold it while they differ; the first of them:\n\n";
    bool none = true;
    for (std::size_t s = 0; s < res.all.size(); ++s)
        for (u64 i : res.got[s][0].misled) {
            none = false;
            float lim1, lim2;
            res.all[s].at(i, lim1, lim2);
            doc << "- " << res.all[s].name << ": [" << std::setprecision(9) << lim1 << ", " << lim2 << "] ("
                << bits(lim1) << ", " << bits(lim2) << "), func " << func(lim1) << " and " << func(lim2) << '\n';
        }
    if (none)
        doc << "- none\n";
    doc << "\nEach at the accuracies ";
    for (std::size_t j = 0; j < n_epsil; ++j)
        doc << (j ? ", " : "") << epsil_texts[j];
    doc << " (read as floats, as the program reads them).\nThe sampled intervals are " << pairs
        << " accepted pairs (0 <= lim1 < 1, 0 < lim2 <= 1, either order), seed " << seed
        << ", each end drawn evenly among the floats or evenly in value, by turns; iteration and Newton start\n"
           "from them as their routines do. Each input is run once at the accuracy -1, which no pass\n"
           "meets, keeping every pass; its result at an accuracy is the first pass whose d meets it, or\n"
           "else where that run stopped. For the inputs of the cross-check (the first of each way to stop\n"
           "and an even sample of each set) the passes were also run at each accuracy and gave exactly\n"
           "that, and the method routines printed the result line of it. In all: "
        << res.runs << " runs, " << res.noted << " of them also through the method routines' printed output, "
        << fixed(res.secs, 4) << " s on " << o.threads << " threads"
        << (o.stride == 1 ? std::string() : ", every " + std::to_string(o.stride) + "th float only") << ".\n\n"
        << "## Result\n\n";
    if (res.violations == 0)
        doc << "No violations. No run reached the 1000-pass cap; every error is within its proven bound; the note "
               "\"Погрешность недостижима в одинарной точности\" was printed exactly when the stop test was "
               "not met, and the routines printed what their passes reached, in every run checked through them.\n\n";
    else
        doc << res.violations << " violations; the first of them:\n\n" << violations_text(res) << '\n';
    doc << "Per method, cases and accuracy: the passes N (worst and median); how the runs stopped; the worst\n"
           "distance of the result from the correctly rounded float root "
        << std::setprecision(9) << root_f << " (" << bits(root_f) << ", from ln(1 + sqrt 2) = "
        << std::setprecision(19) << root
        << "... in long double), in ulps and as an error; and the largest error bound\n"
           "that the proof below gives for a run that met its test, computed exactly. Dichotomy's errors\n"
           "and ulps are over the intervals the proof covers, those whose computed end signs differ; the\n"
           "others count only for passes and stops. Its worst ulps are over the intervals run, so the\n"
           "worst over every interval is at least that (\"≥\"), and within the bound. A repeated value of\n"
           "dichotomy is a midpoint that rounded onto an end of its interval.\n\n"
        << full_table(res) << "\n## The bounds\n\n"
        << proofs << "\n## Timing\n\n"
        << "A full run, on as many threads (`taskset -c 0,1 ... --threads 2` for two cores):\n\n"
        << timing_from << '\n'
        << timing_rows("", res, o.threads) << timing_to << '\n';
    return doc.str();
}

void write_brief(const outcome& res, const std::string& top)
{
    const std::string rule = "|---|---|---|---|---|---|---|---|\n";
    const std::string brief = brief_table(res);
    const bool clean = res.violations == 0;
    std::string en = "| epsil | dichotomy: N worst / median | ulps | iteration: N worst / median | ulps | "
                     "Newton: N worst / median | ulps | runs not meeting the test |\n"
                     + rule + brief
                     + "\nN: passes, worst and median; ulps: the worst distance from the correctly rounded root "
                       "(for dichotomy on the intervals whose computed end signs differ; ≥: over "
                       "the intervals run, so at least that over every interval). "
                     + (clean ? std::string("No run reached the 1000-pass cap, and the note was printed "
                                            "exactly when the test was not met. ")
                              : std::to_string(res.violations) + " violations. ")
                     + "Made by `build/default/bench/verify --full` over " + std::to_string(res.runs) + " runs.\n";
    std::string ru = "| epsil | дихотомия: N наибольшее / медиана | ulp | простые итерации: N наибольшее / медиана | ulp | "
                     "Ньютон: N наибольшее / медиана | ulp | прогонов, где условие не выполнено |\n"
                     + rule + brief
                     + "\nN — число итераций, наибольшее и медиана; ulp — наибольшее расстояние от правильно "
                       "округлённого корня в единицах последнего разряда (для дихотомии — на отрезках, "
                       "где вычисленные знаки функции на концах различны; ≥ — наибольшее среди проверенных "
                       "отрезков, по всем отрезкам оно не меньше). "
                     + (clean ? std::string("Ни один прогон не дошёл до предела в 1000 итераций, а "
                                            "сообщение о недостижимой погрешности выводилось ровно тогда, "
                                            "когда условие остановки не выполнено. ")
                              : std::to_string(res.violations) + " нарушений. ")
                     + "Получено командой `build/default/bench/verify --full` по " + std::to_string(res.runs)
                     + " прогонам.\n";
    replace_between(top + "/README.md", "<!-- verification table -->", "<!-- end of verification table -->", en);
    replace_between(top + "/README.ru.md", "<!-- verification table -->", "<!-- end of verification table -->", ru);
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads the options; false for a wrong one.
bool parse(int argc, char** argv, options& o)
{
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--stride" && k + 1 < argc)
            o.stride = std::max<u64>(1, std::strtoull(argv[++k], nullptr, 10));
        else if (a == "--threads" && k + 1 < argc)
            o.threads = std::max(1u, static_cast<unsigned>(std::atoi(argv[++k])));
        else if (a == "--goal" && k + 1 < argc)
            o.goal_minutes = std::atof(argv[++k]);
        else if (a == "--full" || a == "--time") {
            (a == "--full" ? o.record : o.timing) = true;
            if (k + 1 < argc && argv[k + 1][0] != '-')
                o.top = argv[++k];
        } else
            return false;
    }
    return !(o.record && o.timing);
}

// The float root is the correct rounding of the root.
bool root_rounded()
{
    float below = std::nextafter(root_f, 0.0f), above = std::nextafter(root_f, 2.0f);
    return std::fabs(root - (static_cast<ld>(below) + root_f) / 2) > 1e-12L
           && std::fabs(root - (static_cast<ld>(above) + root_f) / 2) > 1e-12L
           && std::fabs(root - root_f) < std::fabs(root - below) && std::fabs(root - root_f) < std::fabs(root - above);
}

} // namespace

int main(int argc, char** argv)
{
    options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: verify [--stride k] [--threads n] [--goal minutes] [--full [folder] | --time [folder]]\n";
        return 2;
    }
    if ((o.record || o.timing) && o.stride != 1 && o.top == ROOTS_SOURCE_DIR) {
        std::cerr << "verify: only a full run (stride 1) writes to the record in the sources\n";
        return 2;
    }
    // the routines' texts in UTF-8, whatever the locale of the caller
    setenv("LC_ALL", "C", 1);
    if (!root_rounded()) {
        std::cerr << "verify: the float root is not the correct rounding\n";
        return 1;
    }
    outcome res = verify(o);
    std::cout << violations_text(res) << full_table(res) << '\n'
              << res.runs << " runs, " << res.noted << " checked through the routines' output, " << res.violations
              << " violations, " << fixed(res.secs, 4) << " s on " << o.threads << " threads, stride " << o.stride
              << "; a full run at this rate: " << fixed(res.full_secs / 60, 3) << " min\n";

    const std::string path = o.top + "/docs/verification.md";
    if (o.record) {
        std::ofstream(path) << record_text(res, o);
        write_brief(res, o.top);
    } else if (o.timing) {
        replace_between(path, timing_from, timing_to, timing_rows(read_all(path), res, o.threads));
    }
    bool slow = o.goal_minutes > 0 && res.full_secs / 60 > o.goal_minutes;
    if (slow)
        std::cout << "over the goal of " << o.goal_minutes << " min for a full run\n";
    return res.violations || slow ? 1 : 0;
}
