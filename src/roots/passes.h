#pragma once

// The three methods and the one loop of passes that they all run.
// Everything that decides where a method ends is here and in equation.cpp.
//
// The loop and the steps take the real type T as a parameter: float, with
// the arithmetic of equation.h, is the program; roots-trace runs the very
// same loop on double for comparison, with the same equation in double
// (real_ops below).

#include "roots/equation.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>

namespace roots {

// Every choice by method, and by roots-trace's format, is a switch with
// no default, so that -Wswitch names each place a new one must be handled
// in (CONTRIBUTING.md lists them). A function whose switch returns in
// every case ends with this, which no value of the enumeration reaches.
[[noreturn]] inline void unreachable()
{
    std::abort();
}

enum class method { dichotomy, iteration, newton };

// Whether method m keeps an interval about the root, which f must change
// sign on, its passes leaving the interval's ends in a and b (dichotomy),
// or follows one value from a start x0 (the others).
constexpr bool brackets(method m)
{
    switch (m) {
    case method::dichotomy:
        return true;
    case method::iteration:
    case method::newton:
        return false;
    }
    unreachable();
}

// The equation in the real type T: exp and fabs, the left side f and its
// derivative df, and the steps of simple iteration and of Newton's method.
// The float one is the program's own; the double one is roots-trace's
// contrast and the curves of its pictures.
template <typename T>
struct real_ops;

template <>
struct real_ops<float> {
    static float exp(float x) { return fexp(x); }
    static float abs(float x) { return ffabs(x); }
    static float f(float x) { return func(x); }
    static double df(float x) { return dfunc(x); }
    static float phi(float x) { return ::phi(x); }
    static float newton(float x) { return newton_step(x); }
};

// Every value kept in double. The program's own results never come from
// here; the bounds take phi' from it, and the pictures their curves, which
// need no more than their pixels.
template <>
struct real_ops<double> {
    static double exp(double x) { return std::exp(x); }
    static double abs(double x) { return std::fabs(x); }
    static double f(double x) { return std::exp(x) - std::exp(-x) - 2; }
    static double df(double x) { return std::exp(x) + std::exp(-x); }
    static double phi(double x) { return std::log(2 + std::exp(-x)); }
    // phi'(x) = -1 / (2e^x + 1), as equation.cpp derives it
    static double dphi(double x) { return -1 / (2 * std::exp(x) + 1); }
    static double newton(double x) { return x - f(x) / df(x); }
};

template <typename T>
inline constexpr T none = std::numeric_limits<T>::quiet_NaN();

// Where a method begins: dichotomy from the interval itself (a, b);
// simple iteration and Newton's method from a value in a (b is NaN).
template <typename T>
struct origin_in {
    T a;
    T b;
};
using origin = origin_in<float>;

// Where a method begins on [lim1, lim2]: dichotomy from the interval;
// simple iteration from e^lim1 - e^(-lim2) - 2; Newton's method from
// f(lim1), so that lim2 plays no part in it.
template <typename T = float>
origin_in<T> start(method m, std::type_identity_t<T> lim1, std::type_identity_t<T> lim2)
{
    using e = real_ops<T>;
    switch (m) {
    case method::dichotomy:
        return {lim1, lim2};
    case method::iteration:
        return {static_cast<T>(static_cast<double>(e::exp(lim1)) - e::exp(-lim2) - 2), none<T>};
    case method::newton:
        return {e::f(lim1), none<T>};
    }
    unreachable();
}

// The stop test of every method: epsil is met once the pass's difference
// d is not above it. A d that is not a number meets it too, since the
// comparison is then false.
template <typename T>
bool meets(T epsil, T d)
{
    return !(epsil < d);
}

// How a method's passes ended: the accuracy was met; the new value
// repeated the one before it (for dichotomy: the midpoint rounded onto an
// end); it came back to the one before that; or the pass cap was reached.
enum class stop { met, repeated, cycle, cap };

// What a method's passes reached: the approximation, the last difference
// its stop test compared with epsil, the passes and how they ended.
template <typename T>
struct reached_in {
    T x;
    T d;
    int n;
    stop how;
};
using reached = reached_in<float>;

// One pass as a watcher sees it: its number, the approximation it made
// (for dichotomy the midpoint, with the interval it leaves in a and b;
// the others leave a and b NaN) and the difference d the test compares.
template <typename T>
struct pass_in {
    int n;
    T x;
    T a;
    T b;
    T d;
};
using pass = pass_in<float>;

// A watcher that looks at nothing, and costs nothing.
struct unwatched {
    template <typename P>
    void operator()(const P&) const
    {
    }
};

// The last resort against an accuracy that is never met: far more passes
// than any accuracy single precision can reach needs (dichotomy halves a
// float interval to nothing in under 300 passes).
inline constexpr int max_passes = 1000;

namespace detail {

// Whether a pass's new value repeats one that came before it: the value
// of the pass before (dichotomy: either end of the interval it halved),
// or the one before that. From then on no pass brings it any closer.
enum class again { no, last, before_last };

template <typename T>
struct step {
    pass_in<T> p;
    again seen;
};

// A step of the equation as a function object: call<real_ops<T>::phi>.
template <auto f>
struct call {
    template <typename T>
    T operator()(T x) const
    {
        return f(x);
    }
};

// Dichotomy: halves [a, b], keeping the half where f changes sign; fa is
// f held for the left end. F is how f is found at the midpoint: the
// program's own func; only its sign decides the half (no product of two
// floats underflows or overflows in double), so func's sign read from a
// table of it makes the same passes.
template <typename T, typename F = call<real_ops<T>::f>>
struct halving {
    T a, b, fa;
    F f{};

    step<T> operator()()
    {
        using e = real_ops<T>;
        T c = static_cast<T>((static_cast<double>(a) + b) / 2);
        again seen = c == a || c == b ? again::last : again::no;
        T fc = f(c);
        if (static_cast<double>(fa) * fc < 0) {
            b = c;
        } else {
            a = c;
            fa = fc;
        }
        T d = e::abs(static_cast<T>(static_cast<double>(b) - a));
        return {{0, c, a, b, d}, seen};
    }
};

// Simple iteration and Newton's method: x = next(x), d the change.
template <typename T, typename Next>
struct following {
    T x;
    T x_old = none<T>;
    Next next{};

    step<T> operator()()
    {
        T x_older = x_old;
        x_old = x;
        x = next(x_old);
        T d = real_ops<T>::abs(static_cast<T>(static_cast<double>(x_old) - x));
        again seen = x == x_old ? again::last : x == x_older ? again::before_last : again::no;
        return {{0, x, none<T>, none<T>, d}, seen};
    }
};

// The stop rule, in the order its tests are made: whether the passes end
// after pass n, whose difference is d and whose value came again as seen,
// and how; none while they go on. Only this pass decides it.
template <typename T>
std::optional<stop> ending(T epsil, T d, again seen, int n)
{
    if (meets(epsil, d))
        return stop::met;
    if (seen == again::last)
        return stop::repeated;
    if (seen == again::before_last)
        return stop::cycle;
    if (n >= max_passes)
        return stop::cap;
    return std::nullopt;
}

// The loop every method runs: passes until the stop rule ends them.
template <typename T, typename Step, typename Watch>
reached_in<T> loop(Step s, T epsil, Watch&& watch)
{
    for (int n = 1;; ++n) {
        auto [p, seen] = s();
        p.n = n;
        watch(static_cast<const pass_in<T>&>(p));
        if (std::optional<stop> how = ending(epsil, p.d, seen, n))
            return {p.x, p.d, n, *how};
    }
}

} // namespace detail

// The passes of method m from o to the accuracy epsil, each shown to watch.
template <typename T = float, typename Watch = unwatched>
reached_in<T> run(method m, origin_in<std::type_identity_t<T>> o, std::type_identity_t<T> epsil, Watch&& watch = {})
{
    using namespace detail;
    using e = real_ops<T>;
    switch (m) {
    case method::dichotomy:
        return loop<T>(halving<T>{o.a, o.b, e::f(o.a)}, epsil, watch);
    case method::iteration:
        return loop<T>(following<T, call<e::phi>>{o.a}, epsil, watch);
    case method::newton:
        return loop<T>(following<T, call<e::newton>>{o.a}, epsil, watch);
    }
    unreachable();
}

// The same from the interval [lim1, lim2] as the user gives it.
template <typename T = float, typename Watch = unwatched>
reached_in<T> solve(method m, std::type_identity_t<T> lim1, std::type_identity_t<T> lim2,
                    std::type_identity_t<T> epsil, Watch&& watch = {})
{
    return run<T>(m, start<T>(m, lim1, lim2), epsil, watch);
}

} // namespace roots
