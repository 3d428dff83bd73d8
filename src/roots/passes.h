#pragma once

// The three methods as data, and the one loop of passes that they all run.
// Everything that decides where a method ends is here and in equation.cpp:
// the verification record is tied to these two files.

#include <limits>

// exp and fabs in single precision: widened to double, computed, rounded.
float fexp(float x);
float ffabs(float x);

// The left side of the equation.
float func(float x);

// Its derivative e^x + e^(-x), kept in double for Newton's step.
double dfunc(float x);

// The step of simple iteration: x = ln(2 + e^(-x)).
float phi(float x);

// The step of Newton's method: x - f(x)/f'(x), the quotient and the
// difference in double.
float newton_step(float x);

enum class method { dichotomy, iteration, newton };

// Each method with its number in the menu, its name as one word, and its
// name as an English title.
struct method_info {
    method m;
    int number;
    const char* name;
    const char* title;
};

inline constexpr method_info methods[] = {
    {method::dichotomy, 1, "dichotomy", "dichotomy"},
    {method::iteration, 2, "iteration", "simple iteration"},
    {method::newton, 3, "newton", "Newton"},
};

// The method with that menu number, or nullptr.
constexpr const method_info* method_of(int number)
{
    for (const auto& i : methods)
        if (i.number == number)
            return &i;
    return nullptr;
}

constexpr const method_info& info(method m)
{
    return methods[static_cast<int>(m)];
}

static_assert(info(method::dichotomy).m == method::dichotomy && info(method::iteration).m == method::iteration
              && info(method::newton).m == method::newton);

// Where a method begins on [lim1, lim2]: dichotomy from the interval
// itself (a, b); simple iteration from e^lim1 - e^(-lim2) - 2 and Newton's
// method from func(lim1), both in a (b is not used).
struct origin {
    float a;
    float b;
};

inline origin start(method m, float lim1, float lim2)
{
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    if (m == method::dichotomy)
        return {lim1, lim2};
    if (m == method::iteration)
        return {static_cast<float>(static_cast<double>(fexp(lim1)) - fexp(-lim2) - 2), none};
    return {func(lim1), none};
}

// How a method's passes ended: the accuracy was met; the new value
// repeated the one before it (for dichotomy: the midpoint rounded onto an
// end); it came back to the one before that; or the pass cap was reached.
enum class stop { met, repeated, cycle, cap };

// What a method's passes reached: the approximation, the last difference
// its stop test compared with epsil, the passes and how they ended.
struct reached {
    float x;
    float d;
    int n;
    stop how;
};

// One pass as a watcher sees it: its number, the approximation it made
// (for dichotomy the midpoint, with the interval it leaves in a and b;
// the others leave a and b NaN) and the difference d the test compares.
struct pass {
    int n;
    float x;
    float a;
    float b;
    float d;
};

// A watcher that looks at nothing, and costs nothing.
struct unwatched {
    void operator()(const pass&) const {}
};

// The last resort against an accuracy that is never met: far more passes
// than any accuracy single precision can reach needs (dichotomy halves a
// float interval to nothing in under 300 passes).
inline constexpr int max_passes = 1000;

namespace passes_detail {

// Whether a pass's new value repeats one that came before it: the value
// of the pass before (dichotomy: either end of the interval it halved),
// or the one before that. From then on no pass brings it any closer.
enum class again { no, last, before_last };

struct step {
    pass p;
    again seen;
};

// Dichotomy: halves [a, b], keeping the half where func changes sign; fa
// is func held for the left end.
struct halving {
    float a, b, fa;

    step operator()()
    {
        float c = static_cast<float>((static_cast<double>(a) + b) / 2);
        again seen = c == a || c == b ? again::last : again::no;
        float fc = func(c);
        if (static_cast<double>(fa) * fc < 0) {
            b = c;
        } else {
            a = c;
            fa = fc;
        }
        float d = ffabs(static_cast<float>(static_cast<double>(b) - a));
        return {{0, c, a, b, d}, seen};
    }
};

// Simple iteration and Newton's method: x = next(x), d the change.
template <float (*next)(float)>
struct following {
    float x;
    float x_old = std::numeric_limits<float>::quiet_NaN();

    step operator()()
    {
        constexpr float none = std::numeric_limits<float>::quiet_NaN();
        float x_older = x_old;
        x_old = x;
        x = next(x_old);
        float d = ffabs(static_cast<float>(static_cast<double>(x_old) - x));
        again seen = x == x_old ? again::last : x == x_older ? again::before_last : again::no;
        return {{0, x, none, none, d}, seen};
    }
};

// The loop every method runs, and its stop rule: go on while epsil < d,
// unless the value repeats or the cap is reached.
template <typename Step, typename Watch>
reached loop(Step s, float epsil, Watch&& watch)
{
    for (int n = 1;; ++n) {
        auto [p, seen] = s();
        p.n = n;
        watch(static_cast<const pass&>(p));
        if (!(epsil < p.d))
            return {p.x, p.d, n, stop::met};
        if (seen == again::last)
            return {p.x, p.d, n, stop::repeated};
        if (seen == again::before_last)
            return {p.x, p.d, n, stop::cycle};
        if (n >= max_passes)
            return {p.x, p.d, n, stop::cap};
    }
}

} // namespace passes_detail

// The passes of method m from o to the accuracy epsil, each shown to watch.
template <typename Watch = unwatched>
reached run(method m, origin o, float epsil, Watch&& watch = {})
{
    using namespace passes_detail;
    if (m == method::dichotomy)
        return loop(halving{o.a, o.b, func(o.a)}, epsil, watch);
    if (m == method::iteration)
        return loop(following<phi>{o.a}, epsil, watch);
    return loop(following<newton_step>{o.a}, epsil, watch);
}

// The same from the interval [lim1, lim2] as the user gives it.
template <typename Watch = unwatched>
reached solve(method m, float lim1, float lim2, float epsil, Watch&& watch = {})
{
    return run(m, start(m, lim1, lim2), epsil, watch);
}
