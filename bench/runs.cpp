#include "runs.h"

#include "floats.h"
#include "proofs.h"
#include "roots/bounds.h"
#include "roots/names.h"
#include "roots/roots.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <unistd.h>

using namespace roots;

// How the results are found. Every result is the program's own: its
// steps make the passes and its loop, or its stop rule at each pass,
// ends them; what the verifier adds is which runs it makes and shares.
// A run is made once at the accuracy -1, which no pass meets, keeping
// every pass as its step made it; the loop is then run again over the
// kept passes at each accuracy, and ends on one of them (no later than at
// -1: the only difference that -1 meets, NaN, every accuracy meets, and
// the other tests do not depend on it).
//
// Simple iteration and Newton's method are maps of one float: a run from
// x0 makes x1 = next(x0), and from its third pass on it is the run begun
// at x1 from that run's second, since the step's state then is the same
// (the two values before). So a start's results at every accuracy are its
// first two passes, each ended or not by the stop rule, and the results
// of the run from x1 one pass later, which consecutive starts share: the
// run from x1 is made once for each new x1 (kept in a small cache) and
// each start costs one pass of the method's step (its second pass takes
// next(x1) from that run). Dichotomy's future is fixed by its interval
// (a, b) and the sign of func(a): its passes are the program's halving
// with func's sign, read from a table of func at every float of [0, 1],
// in place of func's value, and after the first pass the runs of many
// inputs go on from the same interval. Consecutive inputs with the same
// first passes and the same run after them have the same results, and
// are counted together. Where no two inputs share a run after the first
// pass (dichotomy from lim1 = 0), each is made on its own and ended at
// each accuracy by the stop rule, pass by pass; to a lim2 that func is
// below 0 up to, the runs are those of one run per significand, scaled
// (see sweep_scaled).
//
// Every 4096th input of each set, and the inputs the routines are checked
// on, are also run directly (run in src/roots/passes.h) at every
// accuracy, and must give bit for bit the same results.

namespace {

using namespace roots::detail;

using rows = std::array<reached, n_epsil>;

constexpr u64 direct_every = 4096;

// Keeps the smallest of first, first + step, ... among the kept inputs.
void keep(std::vector<u64>& c, u64 first, u64 step, u64 count)
{
    for (u64 t = 0; t < count; ++t) {
        u64 i = first + t * step;
        if (c.size() == kept && i >= c.back())
            return;
        c.insert(std::upper_bound(c.begin(), c.end(), i), i);
        if (c.size() > kept)
            c.pop_back();
    }
}

void merge(std::vector<u64>& c, const std::vector<u64>& o)
{
    c.insert(c.end(), o.begin(), o.end());
    std::sort(c.begin(), c.end());
    if (c.size() > kept)
        c.resize(kept);
}

std::uint32_t bits_of(float x)
{
    return std::bit_cast<std::uint32_t>(x);
}

bool same(const reached& a, const reached& b)
{
    return bits_of(a.x) == bits_of(b.x) && bits_of(a.d) == bits_of(b.d) && a.n == b.n && a.how == b.how;
}

// func's sign at c from the table: what the halving takes for f here.
struct table_sign {
    const func_signs* signs;
    float operator()(float c) const { return signs->at(c); }
};

using halves = halving<float, table_sign>;

// The step of simple iteration or Newton's method, but that its value at
// one x is known already: the first value of the run begun at x.
struct known_at {
    float (*next)(float);
    bool known = false;
    std::uint32_t at = 0;
    float value = 0;

    float operator()(float x) const { return known && bits_of(x) == at ? value : next(x); }
};

using follows = following<float, known_at>;

// The step of one value that the runs of method m follow from x1; none
// for dichotomy, whose runs are made by halving on func's signs.
float (*next_of(method m))(float)
{
    switch (m) {
    case method::dichotomy:
        return nullptr;
    case method::iteration:
        return real_ops<float>::phi;
    case method::newton:
        return real_ops<float>::newton;
    }
    unreachable();
}

// Whether the runs of method m are made by halving, each input's shared
// only with its neighbours', or by following its step.
bool halved(method m)
{
    return next_of(m) == nullptr;
}

// Whether roots::bound of method m depends on the passes: only simple
// iteration's, whose first pass has a bound of its own.
bool counts_passes(method m)
{
    switch (m) {
    case method::dichotomy:
    case method::newton:
        return false;
    case method::iteration:
        return true;
    }
    unreachable();
}

// The passes of one run through the program's loop at the accuracy -1,
// each as its step made it, and the step as they left it.
template <typename Step>
struct recording {
    std::vector<step<float>> steps;
    Step after;
    reached last{};

    struct recorder {
        recording* r;
        step<float> operator()()
        {
            r->steps.push_back(r->after());
            return r->steps.back();
        }
    };

    // the kept passes again, and should a loop go on past them, the step's next
    struct replay {
        const recording* r;
        std::size_t k;
        Step more;
        step<float> operator()() { return k < r->steps.size() ? r->steps[k++] : more(); }
    };

    explicit recording(const Step& s) : after(s) {}

    void make(const Step& from)
    {
        steps.clear();
        after = from;
        last = loop<float>(recorder{this}, -1.0f, unwatched{});
    }

    // The loop at each accuracy over the kept passes.
    void results(rows& at) const
    {
        for (std::size_t j = 0; j < n_epsil; ++j)
            at[j] = loop<float>(replay{this, 0, after}, epsils[j], unwatched{});
    }

    // The same by the stop rule at each pass, from the coarsest accuracy
    // to the finest, each ending no earlier than the one before it, for
    // the passes times scale (a power of 2 under which they are exact);
    // false if it ends none of the kept passes.
    bool ended(rows& at, float scale = 1) const
    {
        std::size_t k = 0;
        for (std::size_t j : coarse_first) {
            std::optional<stop> how;
            for (; k < steps.size(); ++k)
                if ((how = ending(epsils[j], steps[k].p.d * scale, steps[k].seen, static_cast<int>(k + 1))))
                    break;
            if (!how)
                return false;
            at[j] = {steps[k].p.x * scale, steps[k].p.d * scale, static_cast<int>(k + 1), *how};
        }
        return true;
    }
};

// The results of one input as a number: x, N and the stop at each accuracy.
u64 hash_of(const rows& at)
{
    u64 h = 0;
    for (const reached& r : at)
        h = mix(h ^ bits_of(r.x) ^ (static_cast<u64>(r.n) << 32) ^ (static_cast<u64>(r.how) << 48));
    return h;
}

// A pass as the key keeps it.
struct kept_pass {
    std::uint32_t x = 0, d = 0;
    again seen = again::no;
    bool operator==(const kept_pass&) const = default;
};

kept_pass kept_of(const step<float>& s)
{
    return {bits_of(s.p.x), bits_of(s.p.d), s.seen};
}

// What consecutive inputs must share to share their results: the passes
// of their own, and what decides the rest.
struct input_key {
    kept_pass first, second;    // the first pass; iteration, Newton: the second
    std::uint32_t a = 0, b = 0; // dichotomy: the interval the first pass leaves
    float sa = 0;               // and the sign of func at a
    bool covered = true;        // dichotomy: the computed end signs differ
    bool holds = true;          // dichotomy: the interval holds the root
    bool reversed = false;      // dichotomy: lim1 > lim2
    bool operator==(const input_key&) const = default;
};

// What the accounting needs of a dichotomy input beyond its results.
void judge_ends(const func_signs& signs, float lim1, float lim2, input_key& k)
{
    k.reversed = lim1 > lim2;
    k.holds = roots::off_root(std::min(lim1, lim2)) < 0 && roots::off_root(std::max(lim1, lim2)) > 0;
    k.covered = static_cast<double>(signs.at(lim1)) * signs.at(lim2) < 0;
}

// A run from the second pass of an input on, kept for the inputs that go
// on from it: from x1 (iteration, Newton) or from dichotomy's interval
// after the first pass.
struct tail {
    bool used = false;
    std::uint32_t v = 0;             // iteration, Newton: where it begins
    std::uint32_t a = 0, b = 0;      // dichotomy: where it begins
    float sa = 0;
    float y = 0;                     // iteration, Newton: its first value
    rows at{};
};

// The results of inputs, the shortcut way.
class shortcut {
public:
    // Dichotomy's inputs share a run only with their neighbours: one kept.
    shortcut(const input_set& s, const func_signs& signs)
        : s_(s), signs_(signs), next_(next_of(s.m)), tails_(halved(s.m) ? 1 : 1 << 12),
          halved_(halves{0, 0, 0, {&signs}}), followed_(follows{0, none<float>, {next_}})
    {
    }

    // The key of input (lim1, lim2); the run it goes on with is current().
    input_key key_of(float lim1, float lim2)
    {
        input_key k;
        if (halved(s_.m)) {
            judge_ends(signs_, lim1, lim2, k);
            table_sign f{&signs_};
            halves h{lim1, lim2, f(lim1), f};
            k.first = kept_of(h());
            k.a = bits_of(h.a);
            k.b = bits_of(h.b);
            k.sa = h.fa;
            current_ = &dichotomy_tail(h);
        } else {
            follows h{origin_of(s_, lim1, lim2).a, none<float>, {next_}};
            step<float> one = h();
            k.first = kept_of(one);
            current_ = &following_tail(one.p.x);
            h.next = {next_, true, bits_of(one.p.x), current_->y};
            k.second = kept_of(h());
        }
        return k;
    }

    // The results of the inputs with key k; false if they cannot be told
    // from the key (a run near the pass cap).
    bool results(const input_key& k, rows& at) const
    {
        bool two = !halved(s_.m); // passes of their own
        for (std::size_t j = 0; j < n_epsil; ++j) {
            float e = epsils[j];
            const kept_pass& p1 = k.first;
            const kept_pass& p2 = k.second;
            if (auto how = ending(e, std::bit_cast<float>(p1.d), p1.seen, 1)) {
                at[j] = {std::bit_cast<float>(p1.x), std::bit_cast<float>(p1.d), 1, *how};
                continue;
            }
            if (two) {
                if (auto how = ending(e, std::bit_cast<float>(p2.d), p2.seen, 2)) {
                    at[j] = {std::bit_cast<float>(p2.x), std::bit_cast<float>(p2.d), 2, *how};
                    continue;
                }
            }
            // then the passes of the run it goes on with, one later: but
            // the cap comes a pass sooner
            const reached& r = current_->at[j];
            if (r.n < (two ? 2 : 1) || r.n + 1 >= max_passes)
                return false;
            at[j] = {r.x, r.d, r.n + 1, r.how};
        }
        return true;
    }

private:
    tail& slot(std::uint32_t h) { return tails_[static_cast<std::size_t>(mix(h) & (tails_.size() - 1))]; }

    const tail& following_tail(float v)
    {
        tail& t = slot(bits_of(v));
        if (t.used && t.v == bits_of(v))
            return t;
        followed_.make(follows{v, none<float>, {next_}});
        t = {true, bits_of(v), 0, 0, 0, followed_.steps[0].p.x, {}};
        followed_.results(t.at);
        return t;
    }

    const tail& dichotomy_tail(const halves& h)
    {
        std::uint32_t ua = bits_of(h.a), ub = bits_of(h.b);
        tail& t = slot(ua * 0x9e3779b1u ^ ub ^ (h.fa > 0 ? 0x55555555u : h.fa < 0 ? 0xaaaaaaaau : 0));
        if (t.used && t.a == ua && t.b == ub && t.sa == h.fa)
            return t;
        halved_.make(h);
        t = {true, 0, ua, ub, h.fa, 0, {}};
        halved_.results(t.at);
        return t;
    }

    const input_set& s_;
    const func_signs& signs_;
    float (*next_)(float);
    std::vector<tail> tails_;
    recording<halves> halved_;
    recording<follows> followed_;
    const tail* current_ = nullptr;
};

// The results of one input run directly, at each accuracy.
void direct(const input_set& s, float lim1, float lim2, rows& at)
{
    origin o = origin_of(s, lim1, lim2);
    for (std::size_t j = 0; j < n_epsil; ++j)
        at[j] = run(s.m, o, epsils[j]);
}

// The error, ulps and bound of a result, worked out once for each.
struct judged {
    std::uint32_t x = 0, d = 0;
    int n = -1;
    std::int64_t ulps = 0;
    ld err = 0, bound = 0;
};

class judge {
public:
    explicit judge(method m) : m_(m), seen_(1 << 13) {}

    const judged& operator()(const reached& r)
    {
        auto x = std::bit_cast<std::uint32_t>(r.x), d = std::bit_cast<std::uint32_t>(r.d);
        // only iteration's first pass has a bound of its own
        int n = counts_passes(m_) && r.n == 1 ? 1 : 2;
        judged& j = seen_[static_cast<std::size_t>(mix(x ^ (u64{d} << 32) ^ static_cast<u64>(n)) & (seen_.size() - 1))];
        if (j.x == x && j.d == d && j.n == n)
            return j;
        j = {x, d, n, r.x == r.x ? std::abs(key(r.x) - key(root_f)) : std::int64_t{1} << 40,
             std::fabs(roots::off_root(r.x)), roots::bound(m_, r.x, r.d, n, true)};
        return j;
    }

private:
    method m_;
    std::vector<judged> seen_;
};

// Counts count inputs from first, every step-th, with the results at and key k.
void account(const input_set& s, u64 first, u64 step, u64 count, const input_key& k, const rows& at, judge& jd,
             by_epsil& fs)
{
    bool dich = halved(s.m);
    for (std::size_t j = 0; j < n_epsil; ++j) {
        figures& f = fs[j];
        float epsil = epsils[j];
        const reached& r = at[j];
        f.runs += count;
        f.passes[static_cast<std::size_t>(std::clamp(r.n, 0, max_passes))] += count;
        f.stops[static_cast<std::size_t>(r.how)] += count;
        keep(f.cases[static_cast<std::size_t>(r.how)], first, step, count);
        auto bad = [&](const std::string& what) {
            float lim1, lim2;
            s.at(first, lim1, lim2);
            f.fail(what + ": " + input_text(s, lim1, lim2, epsil));
        };
        if (r.how == stop::cap || r.n >= max_passes)
            bad("reached the pass cap");
        if ((r.how == stop::met) != meets(epsil, r.d))
            bad("stopped otherwise than its test says");
        if (dich) {
            f.reversed += k.reversed ? count : 0;
            f.rootless += k.holds ? 0 : count;
            if (k.holds != k.covered) {
                f.misleading += count;
                keep(f.misled, first, step, count);
            }
        }
        // the proof covers every start of the other two, and the intervals
        // whose computed end signs differ
        if (!k.covered)
            continue;
        const judged& e = jd(r);
        if (!(e.err <= e.bound))
            bad("error " + fixed(static_cast<double>(e.err), 3) + " beyond the proven bound "
                + fixed(static_cast<double>(e.bound), 3));
        if (e.ulps > f.worst_ulps) {
            f.worst_ulps = e.ulps;
            f.worst_ulps_at = first;
        }
        f.worst_err = std::max(f.worst_err, e.err);
        if (r.how == stop::met) {
            f.met += count;
            f.met_bound = std::max(f.met_bound, e.bound);
        }
    }
}

// The results at rows must be those of the passes run directly from the
// input at each accuracy.
void compare(const input_set& s, float lim1, float lim2, const rows& at, figures& f)
{
    rows all;
    direct(s, lim1, lim2, all);
    for (std::size_t j = 0; j < n_epsil; ++j)
        if (!same(all[j], at[j]))
            f.fail("the shortcut ends otherwise than the passes run directly: " + input_text(s, lim1, lim2, epsils[j]));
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
// the shortcut's results must be the passes run directly, and the
// routines (where an interval can be given to them) must print the result
// line of them, with the note exactly when the test was not met.
u64 through_routines(const input_set& s, u64 stride, const by_epsil& got, const func_signs& signs, figures& f,
                     u64& checked)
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
    shortcut sc(s, signs);
    for (u64 i : chosen) {
        float lim1, lim2;
        s.at(i, lim1, lim2);
        rows at;
        if (!sc.results(sc.key_of(lim1, lim2), at))
            direct(s, lim1, lim2, at);
        compare(s, lim1, lim2, at, f);
        ++checked;
        if (s.start)
            continue;
        for (std::size_t j = 0; j < n_epsil; ++j) {
            ++done;
            if (caught(routine, s, lim1, lim2, epsils[j], at[j]) != caught(expected, s, lim1, lim2, epsils[j], at[j]))
                f.fail("the routine does not print the result line of its passes, with the note exactly when unmet: "
                       + input_text(s, lim1, lim2, epsils[j]));
        }
    }
    return done;
}

struct task {
    std::size_t set;
    u64 from, to; // indices, every step-th from from; or for a scaled task the significands
    bool scaled = false;
};

// What one thread finds.
struct found {
    std::vector<by_epsil> got;
    std::vector<u64> digests;
    figures through;
    u64 direct = 0;
};

// Runs the inputs of a task whose inputs share no run (dichotomy), each
// on its own: its passes made once, and ended at each accuracy by the stop
// rule.
void sweep_alone(const input_set& s, std::size_t set, const task& w, u64 step, const func_signs& signs, found& mine)
{
    by_epsil& fs = mine.got[set];
    u64& digest = mine.digests[set];
    const u64 salt = mix(set + 1);
    judge jd(s.m);
    table_sign f{&signs};
    recording<halves> rec(halves{0, 0, 0, f});
    for (u64 i = w.from; i < w.to; i += step) {
        float lim1, lim2;
        s.at(i, lim1, lim2);
        input_key k;
        judge_ends(signs, lim1, lim2, k);
        rec.make(halves{lim1, lim2, f(lim1), f});
        rows at;
        if (!rec.ended(at))
            direct(s, lim1, lim2, at);
        account(s, i, step, 1, k, at, jd, fs);
        digest += mix(hash_of(at) ^ mix(salt + i));
        if (i % direct_every == 0) {
            compare(s, lim1, lim2, at, mine.through);
            ++mine.direct;
        }
    }
}

// The floats from 2^-125 up: their halves are not subnormal.
constexpr std::int64_t scaled_from = std::int64_t{2} << 23;

// func's sign below the first float where it is not below 0: what the
// halving takes for f on [0, lim2] below that float.
struct below_zero {
    float operator()(float) const { return -1; }
};

// Runs the inputs of a scaled task (dichotomy from lim1 = 0, as alone):
// for each significand, the passes from 0 to the float with it in [1, 2)
// as if func were below 0 at every midpoint, and from them the runs to
// every float lim2 with that significand that func is below 0 up to: the
// same passes times lim2's power of 2 (every midpoint, a half or more of
// lim2, and every difference, a multiple of the ulp of 2^-126 or more, is
// exact when scaled), each ended at each accuracy by the stop rule. For
// every significand the runs to its lowest and its highest such lim2 are
// also made, on func's signs, and must be those passes scaled, pass for
// pass.
u64 sweep_scaled(const input_set& s, std::size_t set, const task& w, const func_signs& signs, found& mine)
{
    by_epsil& fs = mine.got[set];
    u64& digest = mine.digests[set];
    const u64 salt = mix(set + 1);
    judge jd(s.m);
    table_sign f{&signs};
    recording<halving<float, below_zero>> base(halving<float, below_zero>{0, 0, -1});
    recording<halves> real(halves{0, 0, 0, f});
    u64 done = 0;
    for (u64 m = w.from; m < w.to; ++m) {
        float b = std::bit_cast<float>(static_cast<std::uint32_t>((127u << 23) | m));
        base.make(halving<float, below_zero>{0, b, -1});
        std::int64_t low = scaled_from | static_cast<std::int64_t>(m), high = low;
        while (high + (1 << 23) < signs.first_up)
            high += 1 << 23;
        for (std::int64_t key : {low, high}) {
            if (key >= signs.first_up)
                continue;
            float lim2 = from_key(key), scale = lim2 / b;
            real.make(halves{0, lim2, f(0), f});
            bool alike = real.steps.size() == base.steps.size();
            for (std::size_t k = 0; alike && k < real.steps.size(); ++k) {
                const pass& p = real.steps[k].p;
                const pass& q = base.steps[k].p;
                alike = bits_of(p.x) == bits_of(q.x * scale) && bits_of(p.a) == bits_of(q.a * scale)
                        && bits_of(p.b) == bits_of(q.b * scale) && bits_of(p.d) == bits_of(q.d * scale)
                        && real.steps[k].seen == base.steps[k].seen;
            }
            if (!alike)
                mine.through.fail("the runs from 0 are not scaled copies of one another: "
                                  + input_text(s, 0, lim2, epsils[0]));
        }
        input_key k;
        for (std::int64_t key = low; key < signs.first_up; key += 1 << 23) {
            float lim2 = from_key(key);
            float scale = lim2 / b;
            judge_ends(signs, 0, lim2, k);
            rows at;
            if (!base.ended(at, scale))
                direct(s, 0, lim2, at);
            auto i = static_cast<u64>(key - 1);
            account(s, i, 1, 1, k, at, jd, fs);
            digest += mix(hash_of(at) ^ mix(salt + i));
            if (i % direct_every == 0) {
                compare(s, 0, lim2, at, mine.through);
                ++mine.direct;
            }
            ++done;
        }
    }
    return done;
}

// Runs the inputs of one task.
void sweep(const input_set& s, std::size_t set, const task& w, u64 step, const func_signs& signs, found& mine)
{
    shortcut sc(s, signs);
    judge jd(s.m);
    by_epsil& fs = mine.got[set];
    u64& digest = mine.digests[set];
    const u64 salt = mix(set + 1);
    bool open = false;
    input_key cur;
    rows at;
    u64 first = 0, count = 0, h = 0;
    auto flush = [&] {
        if (open)
            account(s, first, step, count, cur, at, jd, fs);
        open = false;
    };
    for (u64 i = w.from; i < w.to; i += step) {
        float lim1, lim2;
        s.at(i, lim1, lim2);
        input_key k = sc.key_of(lim1, lim2);
        if (!open || !(k == cur)) {
            flush();
            cur = k;
            first = i;
            count = 0;
            open = sc.results(k, at);
            if (!open) { // counted alone
                direct(s, lim1, lim2, at);
                open = true;
                h = hash_of(at);
                count = 1;
                digest += mix(h ^ mix(salt + i));
                flush();
                continue;
            }
            h = hash_of(at);
        }
        ++count;
        digest += mix(h ^ mix(salt + i));
        if (i % direct_every == 0) {
            compare(s, lim1, lim2, at, mine.through);
            ++mine.direct;
        }
    }
    flush();
}

} // namespace

void figures::fail(const std::string& what)
{
    if (violations++ < 10)
        first.push_back(what);
}

void figures::add(const figures& o)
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

int figures::worst_n() const
{
    for (int k = max_passes; k >= 0; --k)
        if (passes[static_cast<std::size_t>(k)])
            return k;
    return 0;
}

int figures::median_n() const
{
    u64 seen = 0;
    for (int k = 0; k <= max_passes; ++k) {
        seen += passes[static_cast<std::size_t>(k)];
        if (2 * seen >= runs)
            return k;
    }
    return max_passes;
}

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

u64 digest_of(const std::vector<u64>& digests)
{
    u64 h = 0;
    for (u64 d : digests)
        h = mix(h ^ d);
    return h;
}

outcome verify(const options& o)
{
    outcome res;
    res.all = sets();
    const auto& all = res.all;
    auto t0 = std::chrono::steady_clock::now();
    res.signs = find_signs(o.threads, o.stride == 1);

    std::vector<task> tasks;
    u64 total = 0, full = 0;
    for (std::size_t s = 0; s < all.size(); ++s) {
        u64 size = all[s].size;
        // the sample is cut down by the stride; a sweep takes every stride-th float and its last
        u64 n = all[s].sample ? size / o.stride : size;
        u64 step = all[s].sample ? 1 : o.stride;
        u64 chunk = step * 65536;
        // a set alone in full: the floats whose runs are scaled copies by
        // their significands, the others by their indices
        u64 skip_from = n, skip_to = n;
        if (all[s].alone && o.stride == 1 && res.signs.whole && res.signs.first_up > scaled_from) {
            skip_from = static_cast<u64>(scaled_from - 1);
            skip_to = static_cast<u64>(res.signs.first_up - 1);
            for (u64 m = 0; m < (u64{1} << 23); m += 1 << 14)
                tasks.push_back({s, m, m + (1 << 14), true});
        }
        for (u64 from = 0; from < n; from += chunk) {
            u64 to = std::min(n, from + chunk);
            if (from < skip_from)
                tasks.push_back({s, from, std::min(to, skip_from)});
            if (to > skip_to)
                tasks.push_back({s, std::max(from, skip_to), to});
        }
        total += (n + step - 1) / step;
        full += size;
        if (step > 1 && (n - 1) % step)
            tasks.push_back({s, n - 1, n}), ++total;
    }

    res.got.resize(all.size());
    res.digests.resize(all.size());
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::atomic<u64> done{0};
    auto work = [&] {
        found mine{std::vector<by_epsil>(all.size()), std::vector<u64>(all.size()), {}, 0};
        for (std::size_t k; (k = next++) < tasks.size();) {
            const task& w = tasks[k];
            const input_set& s = all[w.set];
            u64 step = s.sample ? 1 : o.stride;
            if (w.scaled) {
                done += sweep_scaled(s, w.set, w, res.signs, mine);
                continue;
            }
            if (s.alone)
                sweep_alone(s, w.set, w, step, res.signs, mine);
            else
                sweep(s, w.set, w, step, res.signs, mine);
            done += (w.to - w.from + step - 1) / step;
        }
        std::lock_guard<std::mutex> g(lock);
        for (std::size_t s = 0; s < all.size(); ++s) {
            for (std::size_t j = 0; j < n_epsil; ++j)
                res.got[s][j].add(mine.got[s][j]);
            res.digests[s] += mine.digests[s];
        }
        res.through.add(mine.through);
        res.direct += mine.direct;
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
    double sweep_secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    for (std::size_t s = 0; s < all.size(); ++s)
        res.noted += through_routines(all[s], all[s].sample ? 1 : o.stride, res.got[s], res.signs, res.through,
                                      res.direct);
    res.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // the checks through the routines take the same time whatever the stride
    res.full_secs = sweep_secs * static_cast<double>(full) / static_cast<double>(total) + (res.secs - sweep_secs);
    // dichotomy's worst figures: what their proof rests on, each reached,
    // and no run farther
    if (!signs_as_proved(res.signs))
        res.through.fail("func does not have the signs the proof of dichotomy's worst figures rests on");
    for (const auto& w : dichotomy_worsts()) {
        if (w.r_ulps != w.ulps)
            res.through.fail("dichotomy's worst is not reached by lim1 " + bits(w.lim1) + " lim2 " + bits(w.lim2)
                             + " epsil " + bits(epsils[w.j]));
        for (std::size_t s = 0; s < all.size(); ++s)
            if (all[s].m == method::dichotomy && res.got[s][w.j].worst_ulps > w.ulps)
                res.through.fail("dichotomy farther than its proven worst: " + std::string(all[s].name) + ", epsil "
                                 + epsil_texts[w.j]);
    }
    res.violations = res.through.violations;
    for (const auto& g : res.got)
        for (const auto& f : g) {
            res.runs += f.runs;
            res.violations += f.violations;
        }
    return res;
}
