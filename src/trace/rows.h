#pragma once

// The tables of roots-trace: each computed once, from the methods' own
// passes, into cells that every format then writes as they are.

#include "roots/passes.h"
#include "roots/names.h"
#include "trace/texts.h"

#include <optional>
#include <string>
#include <vector>

// A number as typed: the float the program takes, and the same text read
// in double, for the contrast.
struct real {
    float f;
    double d;
};

struct input {
    real a, b, e;
    // the start --x0 gives simple iteration and Newton's method instead
    // of their own
    std::optional<float> x0;
    float lim1() const { return a.f; }
    float lim2() const { return b.f; }
    float epsil() const { return e.f; }
};

// One cell: nothing (shown as a dash), a word, a count, or a number and
// the significant digits it is shown with; a mark after it where a note
// under the table says why (not in CSV, which has no notes).
struct cell {
    enum kind { none, word, count, number } k = none;
    std::string text;
    double v = 0;
    int digits = 9;
    std::string mark;
};

struct column {
    column_name name;
    // only where a format has no lines under the table (CSV): there the
    // last row carries how the run stopped
    bool machine_only = false;
};

struct table {
    std::vector<std::string> head;  // lines above, in text and Markdown
    std::vector<column> columns;
    std::vector<std::vector<cell>> rows;
    std::vector<std::string> notes; // lines below, where a format has them
};

cell word(std::string_view s);
cell count(long long n);
cell value(double v, int digits = 9);

// For dichotomy: whether f, as computed, has one sign at both ends. Then
// no half keeps a change of sign, and the midpoints run to b.
bool one_sign(const input& in);

// The word for how a run of m stopped.
std::string_view stop_word(roots::method m, const input& in, roots::stop how);

// What is known of the error at a stop: the proved bound (roots::bound),
// where one is; for Newton's method also an estimate, which is no bound.
struct error_bound {
    std::optional<double> proved;
    std::optional<double> estimate;
};
error_bound bound_at(roots::method m, const input& in, const roots::reached& r);

// Where a run of m on the input begins: at x0 where it is given (never
// for dichotomy), else where the program's own start puts it.
roots::origin start_of(roots::method m, const input& in);

// A run of m on the input: where it began, every pass, as its watcher saw
// them, and what it reached.
struct run_of {
    roots::method m;
    roots::origin o;
    std::vector<roots::pass> ps;
    roots::reached r;
};
run_of traced(roots::method m, const input& in, float epsil);

// |x - x*| with x* = ln(1 + sqrt 2) known beyond double, rounded to the
// nearest double.
double error_of(float x);

// The table of one method's passes, k = 0 the start; with errors, each
// pass's error e_k = |x_k - x*| and the ratios that mean something for
// its method: for dichotomy d_k/d_(k-1) (d_0 = |b - a|) and e_k/d_k; for
// simple iteration e_k/e_(k-1), for Newton's method e_k/e_(k-1)^2, and
// for both the order p_k = ln(e_(k+1)/e_k) / ln(e_k/e_(k-1)), each
// logarithm from how the error changes (log_ratio); a note under the
// table for each.
table passes_table(const input& in, const run_of& run, bool errors);

// ln(e_k/e_j) for the errors e = |x - x*| of two floats, without the
// cancellation of ln of a quotient near 1: log1p((e_k - e_j)/e_j), where
// e_k - e_j is x_k - x_j up to its sign when both lie on one side of x*,
// and (x_k - x*) + (x_j - x*) up to its sign when they lie on both sides.
double log_ratio(float xj, float xk);

// The three methods side by side, with the double contrast.
table compare_table(const input& in, const std::vector<run_of>& runs);

// Each accuracy of epsils and each method: N, x, its error and how it
// stopped, beside the a-priori count; N marked, and a note saying why,
// where single precision did not keep to the count.
table accuracies_table(const input& in, const std::vector<float>& epsils);

// The a-priori counts, or nothing where there is none (Newton, epsil <= 0).
// For dichotomy ⌈log₂(|b − a|/epsil)⌉, and 0 where |b − a| <= epsil (a = b
// included): the least N >= 0 with |b − a| <= 2^N epsil, the pass at which
// exact arithmetic stops (the first for 0).
std::optional<long long> priori_dichotomy_count(float lim1, float lim2, float epsil);
// For simple iteration from x0: 1 where d₁ = |x₁ − x₀| <= epsil, else the
// least N >= 2 with L q^(N-2) d₁ <= epsil, L = max |φ′| between x₀ and x₁
// and q = 1/5, which holds from x₁ on (every φ(x) > ln 2, where
// |φ′| <= 1/5): d₂ <= L d₁ and d_k <= q d_(k-1) for k >= 3, so exact
// arithmetic stops by pass N at the latest.
std::optional<long long> priori_iteration_count(float x0, float epsil);

// A float written so that no two floats print alike: 9 significant digits.
std::string num(double v, int digits = 9);
