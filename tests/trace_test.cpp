// roots-trace through a pipe, as a user meets it: its tables checked
// against the program's own routines (the rows are the passes solve()
// makes, their count is the result line's N, the last row is its value),
// the contrast in double against the accuracy, the errors and their
// statuses, the texts in the locale's character set, the picture rendered.

#include "child.h"
#include "roots/passes.h"
#include "roots/names.h"
#include "roots/root.h"
#include "scratch.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace roots;

namespace {


outcome trace(std::vector<std::string> args, const std::vector<std::string>& env = {"LC_ALL=C.UTF-8"})
{
    args.insert(args.begin(), ROOTS_TRACE_BIN);
    return run_command(args, "", env, 10000);
}

std::string num(double v, int digits = 9)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

float as_float(std::string s)
{
    for (char& c : s)
        if (c == ',')
            c = '.';
    return std::strtof(s.c_str(), nullptr);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The columns of a text table: separated by two spaces or more.
std::vector<std::string> columns(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        std::size_t end = line.find("  ", at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
    return out;
}

std::vector<std::string> words(const std::string& line, char sep = ' ')
{
    std::vector<std::string> out;
    std::string w;
    for (char c : line + sep) {
        if (c == sep) {
            if (!w.empty() || sep != ' ')
                out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

// The passes of the program's own routine, as the rows must show them:
// k, for dichotomy a and b, x, f(x), d; k = 0 the start, a dash (in CSV
// nothing) where it has no value.
std::vector<std::vector<std::string>> expected_rows(method m, float lim1, float lim2, float epsil, reached& r,
                                                    const std::string& dash = "—")
{
    std::vector<std::vector<std::string>> rows;
    origin o = start(m, lim1, lim2);
    if (m == method::dichotomy)
        rows.push_back({"0", num(o.a), num(o.b), dash, dash, dash});
    else
        rows.push_back({"0", num(o.a), num(func(o.a)), dash});
    r = solve(m, lim1, lim2, epsil, [&](const pass& p) {
        std::vector<std::string> row{std::to_string(p.n)};
        if (m == method::dichotomy) {
            row.push_back(num(p.a));
            row.push_back(num(p.b));
        }
        for (double v : {static_cast<double>(p.x), static_cast<double>(func(p.x)), static_cast<double>(p.d)})
            row.push_back(num(v));
        rows.push_back(row);
    });
    return rows;
}

struct trace_case {
    const char* name;
    std::vector<std::string> args; // МЕТОД A B EPSIL
    method m;
    const char* stopped;           // the start of the line that says how
    bool note;                     // the accuracy note under the result line
    bool one_sign;                 // the line about the signs at the ends
};

void PrintTo(const trace_case& c, std::ostream* os)
{
    *os << c.name;
}

const trace_case traces[] = {
    {"dichotomy", {"1", "0", "1", "0.01"}, method::dichotomy, "Остановка: на итерации 7 выполнено", false, false},
    {"dichotomy_at_0", {"dichotomy", "0", "1", "0"}, method::dichotomy,
     "Остановка: новая середина совпала с концом отрезка", true, false},
    {"dichotomy_a_above_b", {"дихотомия", "0.9", "0.1", "1e-3"}, method::dichotomy, "Остановка: на итерации 10", false,
     false},
    {"dichotomy_rootless", {"1", "0.881373584", "1", "0.01"}, method::dichotomy, "Остановка: нет смены знака", false,
     true},
    {"dichotomy_below_the_root", {"1", "0", "0.5", "1e-4"}, method::dichotomy, "Остановка: нет смены знака", false,
     true},
    // the signs at the ends are dichotomy's concern only
    {"iteration_on_one_sign", {"2", "0.881373584", "1", "0.01"}, method::iteration, "Остановка: на итерации 4", false,
     false},
    {"newton_on_one_sign", {"3", "0", "0.5", "1e-4"}, method::newton, "Остановка: на итерации", false, false},
    {"iteration", {"2", "0", "1", "1e-4"}, method::iteration, "Остановка: на итерации 8", false, false},
    {"iteration_at_0_is_met", {"итерации", "0", "1", "0"}, method::iteration, "Остановка: на итерации 12 выполнено",
     false, false},
    {"newton_at_0_cycles", {"newton", "0", "1", "0"}, method::newton,
     "Остановка: приближения зациклились — чередуются значения 0.881373525 и 0.881373584", true, false},
    {"newton_negative_accuracy", {"3", "0", "1", "-1"}, method::newton, "Остановка: приближения зациклились", true,
     false},
    {"newton_with_commas", {"Ньютон", "0,9", "0,1", "1e-6"}, method::newton, "Остановка: на итерации", false, false},
};

class traced : public testing::TestWithParam<trace_case> {};

TEST_P(traced, shows_every_pass_of_the_routine_then_its_result_and_how_it_stopped)
{
    const auto& c = GetParam();
    auto r = trace(c.args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    reached want{};
    auto rows = expected_rows(c.m, as_float(c.args[1]), as_float(c.args[2]), as_float(c.args[3]), want);

    auto ls = lines(r.out);
    std::size_t at = 0;
    while (at < ls.size() && words(ls[at]) != std::vector<std::string>{"k", "a", "b", "x", "f(x)", "d"}
           && words(ls[at]) != std::vector<std::string>{"k", "x", "f(x)", "d"})
        ++at;
    ASSERT_LT(at, ls.size()) << "no heading:\n" << r.out;
    // k right-aligned in four places, as every row's number under it
    EXPECT_EQ(ls[at].substr(0, 6), "   k  ") << ls[at];
    std::vector<std::vector<std::string>> seen;
    for (++at; at < ls.size() && !ls[at].empty(); ++at) {
        seen.push_back(words(ls[at]));
        EXPECT_EQ(ls[at].find(seen.back()[0] + "  "), 4 - std::min<std::size_t>(4, seen.back()[0].size())) << ls[at];
    }
    EXPECT_EQ(seen, rows) << r.out;

    // the dialogue's result line: N rows after the start, the last row's x
    ASSERT_LT(at + 1, ls.size()) << r.out;
    const std::string& result = ls[at + 1];
    std::ostringstream x, fx;
    x << want.x;
    fx << func(want.x);
    EXPECT_EQ(result, "Аргумент функции = " + x.str() + "\tФункция = " + fx.str() + "\tN = " + std::to_string(seen.size() - 1));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(x.str(), num(as_float(seen.back()[c.m == method::dichotomy ? 3 : 1]), 6));

    EXPECT_EQ(r.out.find("Погрешность недостижима в одинарной точности\n") != std::string::npos, c.note) << r.out;
    EXPECT_NE(r.out.find("\n" + std::string(c.stopped)), std::string::npos) << r.out;
    // the result line's own two blank lines (and its note), then the stop
    std::size_t stop_at = r.out.find("\nОстановка: ");
    ASSERT_NE(stop_at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(0, stop_at + 1).substr(r.out.rfind("\tN = ", stop_at)),
              "\tN = " + std::to_string(want.n) + "\n\n\n" + (c.note ? "Погрешность недостижима в одинарной точности\n\n" : ""))
        << r.out;
    EXPECT_EQ(r.out.find("одного знака") != std::string::npos, c.one_sign) << r.out;
    if (c.one_sign) {
        EXPECT_NE(r.out.find("f(a) = " + num(func(as_float(c.args[1]))) + ", f(b) = " + num(func(as_float(c.args[2])))),
                  std::string::npos)
            << r.out;
    }
}

TEST_P(traced, writes_the_same_passes_as_csv)
{
    const auto& c = GetParam();
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R here (.ci/setup makes it)";
    // typed in the locale's character set, as a Russian method name is
    std::vector<std::string> args{"--csv"};
    for (const auto& a : c.args)
        args.push_back(convert(a, "KOI8-R"));
    auto r = trace(args, {"LC_ALL=ru_RU.KOI8-R"});
    EXPECT_EQ(r.status, 0) << r.err;
    reached want{};
    auto rows = expected_rows(c.m, as_float(c.args[1]), as_float(c.args[2]), as_float(c.args[3]), want, "");
    auto ls = lines(r.out);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls[0], c.m == method::dichotomy ? "k,a,b,x,f(x),d,остановка,граница,оценка"
                                              : "k,x,f(x),d,остановка,граница,оценка");
    std::vector<std::vector<std::string>> seen;
    std::string stopped;
    for (std::size_t i = 1; i < ls.size(); ++i) {
        auto w = words(ls[i], ',');
        ASSERT_GE(w.size(), 3u) << ls[i];
        stopped = w[w.size() - 3];
        seen.push_back(std::vector<std::string>(w.begin(), w.end() - 3));
    }
    EXPECT_EQ(seen, rows);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(want.n) + 1);
    // how it stopped, in the last row
    const char* how[] = {"выполнено", "повтор", "цикл", "предел"};
    EXPECT_EQ(stopped, c.one_sign ? "нет смены знака" : how[static_cast<int>(want.how)]);
}

INSTANTIATE_TEST_SUITE_P(cases, traced, testing::ValuesIn(traces), [](const auto& info) { return std::string(info.param.name); });

// --compare: the float columns are the routines' own, the error is against
// x* beyond double; the double ones are the methods in double from the
// typed text, as a plain replica here computes them.
// |x - x*| for a float x from 2^-100 to 3 in size, in fixed point on two
// 64-bit words: x* is R 2^-126 with R = floor(ln(1 + sqrt 2) 2^126), from
// mpmath at 500 bits; x 2^126 is a whole number, so the difference is exact
// but for R's truncation, under 2^-126, and it is rounded once, to a
// double (the bits below the top 64 kept as one sticky bit).
double exact_error(float x)
{
    const std::uint64_t r_hi = 0x38686cc2f3a84d98, r_lo = 0x363e67a374946294;
    int k;
    double f = std::frexp(std::fabs(x), &k);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 24));
    int s = k - 24 + 126; // x 2^126 = m 2^s
    std::uint64_t x_hi = s >= 64 ? m << (s - 64) : s > 0 ? m >> (64 - s) : 0, x_lo = s >= 64 ? 0 : m << s;
    std::uint64_t hi, lo;
    if (x < 0) { // R + X
        lo = r_lo + x_lo;
        hi = r_hi + x_hi + (lo < r_lo);
    } else if (x_hi > r_hi || (x_hi == r_hi && x_lo >= r_lo)) {
        lo = x_lo - r_lo;
        hi = x_hi - r_hi - (x_lo < r_lo);
    } else {
        lo = r_lo - x_lo;
        hi = r_hi - x_hi - (r_lo < x_lo);
    }
    int shift = 0; // the value is top 2^shift 2^-126
    std::uint64_t top = lo;
    if (hi != 0) {
        int n = 64;
        while (n > 0 && !(hi >> (n - 1) & 1))
            --n;
        top = n == 64 ? hi : hi << (64 - n) | lo >> n;
        top |= (n == 64 ? lo : lo << (64 - n)) != 0;
        shift = n;
    }
    return std::ldexp(static_cast<double>(top), shift - 126);
}

std::string error_of(float x)
{
    return num(exact_error(x));
}

struct double_run {
    double x;
    int n;
};

// The methods in double, written plainly: from the text as typed,
// iteration from e^a - e^(-b) - 2, Newton from f(a), the same stop test.
double_run in_double(method m, const std::string& ta, const std::string& tb, const std::string& te)
{
    auto read = [](std::string t) {
        for (char& c : t)
            c = c == ',' ? '.' : c;
        return std::strtod(t.c_str(), nullptr);
    };
    double a = read(ta), b = read(tb), epsil = read(te);
    auto f = [](double x) { return std::exp(x) - std::exp(-x) - 2; };
    if (m == method::dichotomy) {
        double fa = f(a);
        for (int n = 1;; ++n) {
            double c = (a + b) / 2;
            bool end = c == a || c == b;
            if (fa * f(c) < 0)
                b = c;
            else
                a = c, fa = f(c);
            if (!(epsil < std::fabs(b - a)) || end || n >= 1000)
                return {c, n};
        }
    }
    double x = m == method::iteration ? std::exp(a) - std::exp(-b) - 2 : f(a), before = NAN;
    for (int n = 1;; ++n) {
        double older = before;
        before = x;
        x = m == method::iteration ? std::log(2 + std::exp(-x)) : x - f(x) / (std::exp(x) + std::exp(-x));
        if (!(epsil < std::fabs(before - x)) || x == before || x == older || n >= 1000)
            return {x, n};
    }
}

const std::vector<std::string> compared[] = {{"0", "1", "1e-8"}, {"0.1", "0.9", "1e-12"}, {"0,3", "0.2", "1e-14"},
                                             {"0.5", "1", "0"},   {"0", "1", "0"},       {"0.9", "0.8", "0.3"}};

TEST(compare, holds_each_method_s_float_results_its_error_and_the_double_contrast)
{
    for (const auto& in : compared) {
        auto r = trace({"--compare", in[0], in[1], in[2]});
        ASSERT_EQ(r.status, 0) << r.err;
        auto ls = lines(r.out);
        for (const auto& i : methods) {
            std::string name = i.m == method::dichotomy ? "дихотомия" : i.m == method::iteration ? "простые итерации" : "Ньютон";
            std::size_t at = 0;
            while (at < ls.size() && ls[at].rfind(name + "  ", 0) != 0)
                ++at;
            ASSERT_LT(at, ls.size()) << name << " missing:\n" << r.out;
            auto w = columns(ls[at]);
            ASSERT_EQ(w.size(), 10u) << ls[at];
            reached f = solve(i.m, as_float(in[0]), as_float(in[1]), as_float(in[2]));
            EXPECT_EQ(w[1], num(f.x)) << ls[at];
            EXPECT_EQ(w[2], num(func(f.x))) << ls[at];
            EXPECT_EQ(w[3], std::to_string(f.n)) << ls[at];
            EXPECT_EQ(w[5], error_of(f.x)) << ls[at];
            // the proved bound holds; Newton's estimate is the only one
            if (w[6] != "—") {
                EXPECT_GE(std::strtod(w[6].c_str(), nullptr), exact_error(f.x))
                    << ls[at];
            }
            EXPECT_EQ(w[7] != "—", i.m == method::newton) << ls[at];
            double_run d = in_double(i.m, in[0], in[1], in[2]);
            EXPECT_EQ(w[8], num(d.x, 17)) << in[0] << " " << in[1] << " " << in[2] << ": " << ls[at];
            EXPECT_EQ(w[9], std::to_string(d.n)) << ls[at];
            // at epsil 0 a double loop ends by a repeated value or a cycle,
            // long before the cap, wherever a double is rounded as a double
            // (not on the x87 past its casts, where the replica would agree)
            if (in[2] == "0") {
                EXPECT_LT(d.n, 1000) << ls[at];
            }
        }
        EXPECT_NE(r.out.find("x* = ln(1 + √2) = 0.88137358701954302523"), std::string::npos) << r.out;
    }
}

TEST(compare, says_when_f_has_one_sign_at_both_ends)
{
    auto r = trace({"--compare", "0.881373584", "1", "0.01"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nВычисленные значения f на обоих концах отрезка одного знака: f(a) = "
                         + num(func(0.881373584f)) + ", f(b) = " + num(func(1))),
              std::string::npos)
        << r.out;
    EXPECT_EQ(trace({"--compare", "0", "1", "0.01"}).out.find("одного знака"), std::string::npos);
    // one blank line between the table and the note
    std::size_t note = r.out.find("Вычисленные значения f");
    ASSERT_NE(note, std::string::npos);
    std::size_t newton = r.out.rfind("\nНьютон  ", note);
    ASSERT_NE(newton, std::string::npos) << r.out;
    std::size_t end = r.out.find('\n', newton + 1);
    EXPECT_EQ(r.out.compare(end, 2, "\n\n"), 0) << r.out;
    EXPECT_NE(r.out[end + 2], '\n') << r.out;
}

TEST(compare, as_csv_is_utf8_in_any_locale_with_points)
{
    auto r = trace({"--compare", "--csv", "0", "1", "0,001"}, {"LC_ALL=ru_RU.CP1251"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto ls = lines(r.out);
    ASSERT_EQ(ls.size(), 4u) << r.out;
    EXPECT_EQ(ls[0], "метод,x,f(x),N,остановка,погрешность,граница,оценка,x_double,N_double");
    // the names as the text table has them
    const char* names[] = {"дихотомия", "простые итерации", "Ньютон"};
    for (int i = 0; i < 3; ++i) {
        auto w = words(ls[i + 1], ',');
        ASSERT_EQ(w.size(), 10u) << ls[i + 1];
        reached f = solve(methods[i].m, 0, 1, 0.001f);
        EXPECT_EQ(w[0], names[i]);
        EXPECT_EQ(w[1], num(f.x));
        EXPECT_EQ(w[2], num(func(f.x)));
        EXPECT_EQ(w[3], std::to_string(f.n));
        EXPECT_EQ(w[4], "выполнено");
        EXPECT_EQ(w[5], error_of(f.x));
        EXPECT_EQ(w[8], num(in_double(methods[i].m, "0", "1", "0.001").x, 17));
    }
}

// Each wrong command line: its status, its word on standard error, and
// nothing on standard output.
struct wrong_case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* said;
};

void PrintTo(const wrong_case& c, std::ostream* os)
{
    *os << c.name;
}

const wrong_case wrongs[] = {
    {"unknown_option", {"--frobnicate", "1", "0", "1", "0.1"}, 2, "неизвестный параметр «--frobnicate»"},
    {"unknown_short_option", {"-x", "1", "0", "1", "0.1"}, 2, "неизвестный параметр «-x»"},
    // a letter named whole, not its first byte
    {"unknown_cyrillic_short_option", {"-П", "1", "0", "1", "0.1"}, 2, "неизвестный параметр «-П»"},
    {"unknown_letter_after_a_known_one", {"-eП", "1", "0", "1", "0.1"}, 2, "неизвестный параметр «-П»"},
    {"unknown_option_with_a_value", {"--frob=1", "1", "0", "1", "0.1"}, 2, "неизвестный параметр «--frob=1»"},
    {"missing_argument", {"1", "0", "1"}, 2, "не хватает аргументов: нужны МЕТОД A B EPSIL"},
    {"missing_for_compare", {"--compare", "0"}, 2, "не хватает аргументов: нужны A B EPSIL"},
    {"one_too_many", {"--compare", "1", "0", "1", "0.1"}, 2, "лишний аргумент «0.1»"},
    {"unknown_method", {"4", "0", "1", "0.1"}, 2, "неизвестный метод «4»"},
    {"svg_without_a_file", {"1", "0", "1", "0.1", "--svg"}, 2, "параметру --svg нужно имя файла"},
    {"letters", {"1", "0", "x", "0.1"}, 1, "«x» — не число"},
    {"letters_after_a_number", {"1", "0", "1", "0.01abc"}, 1, "«0.01abc» — не число"},
    // a negative fraction with a comma is a number, below the interval
    {"negative_comma_fraction", {"1", "-,5", "1", "0.1"}, 1, "ошибка в указании интервала"},
    {"exponent_without_digits", {"1", "0", "1", "1e"}, 1, "«1e» — не число"},
    // a number, but none a float can hold: too large, or rounded to 0
    {"too_large_for_a_float", {"2", "0", "1", "1e39"}, 1, "«1e39» — число вне диапазона одинарной точности"},
    {"accuracy_rounded_to_0", {"2", "0", "1", "1e-50"}, 1, "«1e-50» — число вне диапазона одинарной точности"},
    {"end_rounded_to_0", {"--compare", "-1e-46", "1", "0.1"}, 1, "«-1e-46» — число вне диапазона одинарной точности"},
    {"table_accuracy_rounded_to_0", {"--table", "0", "1", "1e-3", "1e-46"}, 1,
     "«1e-46» — число вне диапазона одинарной точности"},
    {"a_below_0", {"1", "-0.5", "1", "0.1"}, 1, "ошибка в указании интервала"},
    {"b_above_1", {"--compare", "0", "1,5", "0.1"}, 1, "ошибка в указании интервала"},
    {"svg_cannot_be_written", {"--svg=/nonexistent/c.svg", "1", "0", "1", "0.1"}, 1,
     "не удалось создать файл в каталоге «/nonexistent»: No such file or directory"},
    // an option named as typed, and what is wrong with it
    {"csv_with_a_value", {"--csv=yes", "1", "0", "1", "0.1"}, 2, "параметр --csv не принимает значения"},
    {"help_with_a_value", {"--help=x"}, 2, "параметр --help не принимает значения"},
    {"compare_with_a_value", {"--compare=1", "0", "1", "0.1"}, 2, "параметр --compare не принимает значения"},
    {"unknown_format", {"--format=xml", "1", "0", "1", "0.1"}, 2, "неизвестный формат «xml»"},
    {"format_without_one", {"1", "0", "1", "0.1", "--format"}, 2, "параметру --format нужен формат"},
    // two formats for one output: neither is taken over the other
    {"format_twice", {"--format=latex", "--format", "csv", "1", "0", "1", "0.1"}, 2,
     "параметр --format указан дважды: «latex» и «csv»"},
    {"csv_after_a_format", {"--format=markdown", "--csv", "1", "0", "1", "0.1"}, 2,
     "параметр --format указан дважды: «markdown» и «csv»"},
    {"plot_without_a_file", {"1", "0", "1", "0.1", "--plot="}, 2, "параметру --plot нужно имя файла"},
    {"compare_and_table", {"--compare", "--table", "0", "1"}, 2, "параметры --compare и --table вместе не применяются"},
    {"table_and_svg", {"--table", "--svg=/nonexistent/t.svg", "0", "1"}, 2,
     "параметры --svg и --table вместе не применяются"},
    {"errors_with_compare", {"--compare", "--errors", "0", "1", "0.1"}, 2, "параметр --errors — только для одного метода"},
    {"table_without_b", {"--table", "0"}, 2, "не хватает аргументов: нужны A B [EPSIL…]"},
    // a negative operand that does not read is not an option
    {"negative_too_large", {"1", "0", "1", "-1e999"}, 1, "«-1e999» — число вне диапазона одинарной точности"},
    {"negative_not_a_number_in_table", {"--table", "0", "1", "-x"}, 2, "неизвестный параметр «-x»"},
    {"table_accuracy_not_a_number", {"--table", "0", "1", "1e-3", "-1e99"}, 1,
     "«-1e99» — число вне диапазона одинарной точности"},
    {"table_accuracy_letters", {"--table", "0", "1", "1e-3", "-1e9x"}, 1, "«-1e9x» — не число"},
    // nor are -inf and -nan: no numbers, as inf is none
    {"infinity", {"1", "0", "1", "inf"}, 1, "«inf» — не число"},
    {"negative_infinity", {"1", "0", "1", "-inf"}, 1, "«-inf» — не число"},
    {"negative_infinity_spelt_out", {"--compare", "0", "1", "-Infinity"}, 1, "«-Infinity» — не число"},
    {"negative_nan", {"--table", "0", "1", "-nan"}, 1, "«-nan» — не число"},
    // a start of one's own: for the methods that start from a value, once,
    // a number, and one whose exponentials are floats
    {"x0_for_dichotomy", {"--x0=0.5", "1", "0", "1", "0.1"}, 2,
     "параметр --x0 — только для метода простых итераций и метода Ньютона"},
    {"x0_for_compare", {"--compare", "--x0=0.5", "0", "1", "0.1"}, 2, "параметр --x0 — только для одного метода"},
    {"x0_for_table", {"--table", "--x0", "0.5", "0", "1"}, 2, "параметр --x0 — только для одного метода"},
    {"x0_without_a_value", {"2", "0", "1", "0.1", "--x0"}, 2, "параметру --x0 нужно число"},
    {"x0_empty", {"--x0=", "2", "0", "1", "0.1"}, 2, "параметру --x0 нужно число"},
    {"x0_twice", {"--x0=1", "--x0", "2", "3", "0", "1", "0.1"}, 2, "параметр --x0 указан дважды: «1» и «2»"},
    {"x0_letters", {"--x0=1.5x", "2", "0", "1", "0.1"}, 1, "«1.5x» — не число"},
    {"x0_infinity", {"--x0", "-inf", "3", "0", "1", "0.1"}, 1, "«-inf» — не число"},
    {"x0_beyond_its_range", {"--x0=88.5", "3", "0", "1", "0.1"}, 1,
     "начальное приближение вне допустимых пределов: нужно −88 ≤ X ≤ 88"},
    {"x0_below_its_range", {"--x0=-1e3", "2", "0", "1", "0.1"}, 1, "начальное приближение вне допустимых пределов"},
};

class wrong : public testing::TestWithParam<wrong_case> {};

TEST_P(wrong, says_why_on_standard_error_with_its_status)
{
    const auto& c = GetParam();
    auto r = trace(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("roots-trace: ") + c.said, 0), 0u) << r.err;
    bool hint = r.err.find("\nПодробнее: roots-trace --help\n") != std::string::npos;
    EXPECT_EQ(hint, c.status == 2) << r.err;
}

INSTANTIATE_TEST_SUITE_P(cases, wrong, testing::ValuesIn(wrongs), [](const auto& info) { return std::string(info.param.name); });

TEST(help, is_russian_in_the_locale_s_character_set_with_an_example_per_form)
{
    auto r = trace({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* s : {"Использование:", "\n  roots-trace 1 0 1 0.01\n", "\n  roots-trace --compare 0 1 1e-8\n",
                          "\n  roots-trace --csv ", "--svg=", "\n  roots-trace ньютон 0 1 0\n"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    // KOI8-R has no dash, minus or ellipsis: they become a hyphen and three
    // points, the rest (≤, √, ²) is the same text
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R here (.ci/setup makes it)";
    auto koi = trace({"-h"}, {"LC_ALL=ru_RU.KOI8-R"});
    std::string plain = r.out;
    for (auto [c, stand_in] : {std::pair{"—", "-"}, {"−", "-"}, {"…", "..."}})
        for (std::size_t at; (at = plain.find(c)) != std::string::npos;)
            plain.replace(at, std::string(c).size(), stand_in);
    EXPECT_EQ(convert(koi.out, "UTF-8", "KOI8-R"), plain);
    EXPECT_EQ(koi.status, 0);
}

TEST(version, is_the_project_s)
{
    auto r = trace({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "roots-trace " ROOTS_VERSION "\n");
}

// A full disk or a closed output: one line on standard error, status 1.
TEST(output, that_cannot_be_written_ends_with_status_1)
{
    for (auto [redirect, error] : {std::pair{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}}) {
        auto r = run_command({"/bin/sh", "-c", std::string("exec \"$0\" --compare 0 1 0.01 ") + redirect, ROOTS_TRACE_BIN},
                             "", {"LC_ALL=C.UTF-8"}, 10000);
        EXPECT_EQ(r.status, 1) << redirect;
        EXPECT_EQ(r.err, std::string("roots-trace: ошибка записи: ") + error + "\n") << redirect;
    }
}

// The picture: a line per method with a point per pass, Russian titles,
// and it renders.
TEST(picture, has_a_point_per_pass_and_renders)
{
    scratch folder;
    ASSERT_FALSE(folder.dir.empty()) << "no folder for the picture";
    const std::string& dir = folder.dir;
    std::string file = dir + "/trace_test.svg";
    auto r = trace({"--compare", "--svg=" + file, "0", "1", "1e-7"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string svg = s.str();
    EXPECT_NE(svg.find("Сходимость к корню уравнения"), std::string::npos);
    EXPECT_NE(svg.find("номер итерации k"), std::string::npos);
    // the input in the picture's notation, as the pictures of the methods write it
    EXPECT_NE(svg.find("три метода, отрезок [0; 1], ε = 10⁻⁷"), std::string::npos);
    EXPECT_EQ(svg.find("epsil ="), std::string::npos);
    std::size_t at = 0;
    for (const auto& m : methods) {
        at = svg.find("<polyline", at);
        ASSERT_NE(at, std::string::npos);
        std::size_t from = svg.find("points=\"", at) + 8;
        std::string points = svg.substr(from, svg.find('"', from) - from);
        EXPECT_EQ(words(points).size(), static_cast<std::size_t>(solve(m.m, 0, 1, 1e-7f).n)) << m.name;
        ++at;
    }
#ifdef RSVG_CONVERT
    std::string png = dir + "/trace_test.png";
    auto drawn = run_command({RSVG_CONVERT, "-o", png, file}, "", {"LC_ALL=C.UTF-8"}, 30000);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    std::ifstream p(png, std::ios::binary);
    std::string head(24, '\0');
    p.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    auto be = [&](int i) {
        return (static_cast<unsigned char>(head[i]) << 24) | (static_cast<unsigned char>(head[i + 1]) << 16)
               | (static_cast<unsigned char>(head[i + 2]) << 8) | static_cast<unsigned char>(head[i + 3]);
    };
    EXPECT_EQ(be(16), 800);
    EXPECT_EQ(be(20), 500);
#else
    GTEST_SKIP() << "no rsvg-convert here (.ci/setup --tests installs librsvg2-bin)";
#endif
}

std::string slurp(const std::string& file);

// The texts of a picture's elements of one class, read back from its SVG.
std::vector<std::string> texts_of_class(const std::string& svg, const std::string& cls)
{
    std::vector<std::string> out;
    std::string key = "class=\"" + cls + "\"";
    for (std::size_t at = 0; (at = svg.find(key, at)) != std::string::npos; ++at) {
        std::size_t from = svg.find('>', at) + 1;
        out.push_back(svg.substr(from, svg.find('<', from) - from));
    }
    return out;
}

// The picture says under its title what the table says of the run: an
// interval with no change of sign, a stop short of ε, a result outside
// the interval; and nothing of a run that met ε inside it.
TEST(picture, carries_the_run_s_warnings_under_its_title)
{
    scratch folder;
    ASSERT_FALSE(folder.dir.empty()) << "no folder for the picture";
    std::string file = folder.dir + "/warned.svg";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> warnings;
    } cases[] = {
        {{"--plot=" + file, "1", "0", "0.5", "0.01"}, {"нет смены знака: найденное значение — не корень"}},
        {{"--svg=" + file, "1", "0", "0.5", "0.01"}, {"нет смены знака: найденное значение — не корень"}},
        {{"--plot=" + file, "3", "0", "0.5", "1e-3"}, {"x = 0,881373584 вне отрезка [0; 0,5]"}},
        {{"--plot=" + file, "2", "0.5", "0.1", "1e-3"}, {"x = 0,881282568 вне отрезка [0,5; 0,100000001]"}},
        {{"--compare", "--svg=" + file, "0", "0.5", "1e-3"},
            {"дихотомия: нет смены знака: найденное значение — не корень",
                "простые итерации: x = 0,881265998 вне отрезка [0; 0,5]",
                "Ньютон: x = 0,881373584 вне отрезка [0; 0,5]"}},
        {{"--plot=" + file, "3", "0", "1", "0"}, {"остановка: цикл, условие d ≤ ε не выполнено"}},
        {{"--plot=" + file, "3", "0", "1", "1e-3"}, {}},
        {{"--compare", "--svg=" + file, "0", "1", "1e-3"}, {}},
    };
    for (const auto& c : cases) {
        std::remove(file.c_str());
        auto r = trace(c.args);
        ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(texts_of_class(slurp(file), "warning"), c.warnings) << c.args[0] << " " << c.args[1];
    }
}

// The tables say it too, under the table, of each run that ends outside
// its interval, and of no other.
TEST(picture, the_tables_say_as_much_of_a_result_outside_the_interval)
{
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"--table", "0", "1", "2", "1e-3"},
            {"Метод Ньютона при epsil = 2: найденное значение x = -0.770170212 лежит вне отрезка [0; 1]."}},
        {{"--compare", "0", "0.5", "1e-3"},
            {"Метод простых итераций: найденное значение x = 0.881265998 лежит вне отрезка [0; 0.5].",
                "Метод Ньютона: найденное значение x = 0.881373584 лежит вне отрезка [0; 0.5]."}},
        {{"3", "0", "0.5", "1e-3"}, {"Найденное значение x = 0.881373584 лежит вне отрезка [0; 0.5]."}},
        {{"--compare", "0", "1", "1e-3"}, {}},
    };
    for (const auto& [args, said] : cases) {
        auto r = trace(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> got;
        for (const auto& l : lines(r.out))
            if (l.find("вне отрезка") != std::string::npos)
                got.push_back(l);
        EXPECT_EQ(got, said) << args[0] << ":\n" << r.out;
    }
}

} // namespace

namespace {

// The table of a run as CSV: the header's names, then each row's fields.
struct csv_table {
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
    std::size_t at(const std::string& name) const
    {
        return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
    }
};

csv_table read_csv(const std::string& text, char sep = ',')
{
    csv_table t;
    auto ls = lines(text);
    if (ls.empty())
        return t;
    t.head = words(ls[0], sep);
    for (std::size_t i = 1; i < ls.size(); ++i)
        t.rows.push_back(words(ls[i], sep));
    return t;
}

#ifdef PYTHON3
// Of each row "x;d;a;b" of floats (an empty x has no error, an empty d is
// none): e_k, e_k/e_(k-1), e_k/e_(k-1)^2, p_k, d_k/d_(k-1) (d_0 = |b - a|
// of the first row, where it has them) and e_k/d_k, in 100-digit decimal
// arithmetic; "-" where undefined.
const char* exact_errors = R"(
import struct, sys
from decimal import Decimal as D, getcontext
getcontext().prec = 100
root = (1 + D(2).sqrt()).ln()
f = lambda s: D(struct.unpack('f', struct.pack('f', float(s)))[0])
rows = [l.rstrip('\n').split(';') for l in sys.stdin]
e = [abs(f(r[0]) - root) if r[0] else None for r in rows]
d = [f(r[1]) if r[1] else None for r in rows]
if rows[0][2]:
    d[0] = abs(f(rows[0][3]) - f(rows[0][2]))
ok = lambda i: 0 <= i < len(e) and e[i] is not None and e[i] > 0
for k in range(len(e)):
    back = k > 0 and ok(k - 1) and e[k] is not None
    p = None
    if k > 0 and ok(k - 1) and ok(k) and ok(k + 1) and e[k] != e[k - 1]:
        p = (e[k + 1] / e[k]).ln() / (e[k] / e[k - 1]).ln()
    halved = d[k] / d[k - 1] if k > 0 and d[k - 1] else None
    within = e[k] / d[k] if k > 0 and e[k] is not None and d[k] else None
    vals = [e[k], e[k] / e[k - 1] if back else None, e[k] / e[k - 1] ** 2 if back else None, p, halved, within]
    print(' '.join('-' if v is None else str(v) for v in vals))
)";

// The printed value is the exact one to its digits (half a unit of the last).
void same_to_the_digits(const std::string& shown, const std::string& exact, int digits, const std::string& where)
{
    if (exact == "-") {
        EXPECT_EQ(shown, "") << where;
        return;
    }
    ASSERT_NE(shown, "") << where << " (exact " << exact << ")";
    double e = std::strtod(exact.c_str(), nullptr), s = std::strtod(shown.c_str(), nullptr);
    double unit = std::pow(10.0, std::floor(std::log10(std::fabs(e))) - (digits - 1));
    EXPECT_LE(std::fabs(s - e), unit / 2 * (1 + 1e-9)) << where << ": shown " << shown << ", exact " << exact;
}

// The error columns, those each method shows, against an independent
// computation, for a table of inputs: each method, a limit of single
// precision, starts on both sides, starts of --x0.
TEST(errors, each_pass_s_error_ratios_and_order_are_right_to_the_last_printed_digit)
{
    const std::vector<std::string> cases[] = {
        {"1", "0", "1", "1e-6"},    {"1", "0.9", "0.1", "0"},  {"2", "0", "1", "0"},    {"2", "0.5", "0.2", "1e-3"},
        {"3", "0", "1", "0"},       {"3", "0.9", "0.1", "1e-6"}, {"3", "0.99", "1", "1e-9"},
        {"--x0=2", "2", "0", "1", "1e-7"}, {"--x0=-3", "3", "0", "1", "0"},
        // f of one sign at both ends: the midpoints run to b, and each e_k
        // differs from the one before only from its 16th digit on (e_k/d_k
        // grows past 1: the root is not inside)
        {"1", "5.28837974e-28", "2.42997024e-15", "-1"},
        {"1", "0,6851", "2.9e-11", "-1"},
    };
    const std::pair<const char*, int> cols[] = {
        {"e_k", 9}, {"e_k/e_(k-1)", 6}, {"e_k/e_(k-1)^2", 6}, {"p_k", 6}, {"d_k/d_(k-1)", 6}, {"e_k/d_k", 6}};
    for (const auto& c : cases) {
        std::vector<std::string> args{"--errors", "--csv"};
        args.insert(args.end(), c.begin(), c.end());
        std::string named;
        for (const auto& w : c)
            named += w + " ";
        auto r = trace(args);
        ASSERT_EQ(r.status, 0) << r.err;
        auto t = read_csv(r.out);
        bool halving = t.at("a") < t.head.size();
        std::string rows;
        for (const auto& row : t.rows)
            rows += row[t.at("x")] + ";" + row[t.at("d")] + ";" + (halving ? row[t.at("a")] + ";" + row[t.at("b")] : ";")
                    + "\n";
        auto exact = run_command({PYTHON3, "-c", exact_errors}, rows, {"LC_ALL=C.UTF-8"}, 30000);
        ASSERT_EQ(exact.status, 0) << exact.err;
        auto want = lines(exact.out);
        ASSERT_EQ(want.size(), t.rows.size());
        int shown = 0;
        for (std::size_t j = 0; j < std::size(cols); ++j) {
            if (t.at(cols[j].first) == t.head.size())
                continue;
            ++shown;
            for (std::size_t k = 0; k < want.size(); ++k)
                same_to_the_digits(t.rows[k][t.at(cols[j].first)], words(want[k])[j], cols[j].second,
                                   named + "k = " + std::to_string(k) + ", " + cols[j].first);
        }
        EXPECT_EQ(shown, 3) << named;
    }
}
#endif

// Each method shows the ratios that tell its convergence, and no other,
// and says under the table what they tend to and how p_k is found, in
// every format that has lines under its table.
TEST(errors, each_method_has_its_own_ratios_and_their_notes)
{
    const struct {
        const char* m;
        std::vector<const char*> shown, not_shown, said;
    } cases[] = {
        {"1", {"e_k", "d_k/d_(k-1)", "e_k/d_k"}, {"e_k/e_(k-1)", "e_k/e_(k-1)^2", "p_k"},
         {"dₖ/dₖ₋₁ = 1/2: каждая итерация делит отрезок пополам (d₀ = |b − a|)",
          "eₖ/dₖ ≤ 1, пока корень лежит на отрезке [aₖ; bₖ]"}},
        {"2", {"e_k", "e_k/e_(k-1)", "p_k"}, {"e_k/e_(k-1)^2", "d_k/d_(k-1)", "e_k/d_k"},
         {"eₖ/eₖ₋₁ → |φ′(x*)| = 1/(2(1 + √2) + 1) = 3 − 2√2 ≈ 0.171573",
          "pₖ = ln(eₖ₊₁/eₖ)/ln(eₖ/eₖ₋₁) — оценка порядка сходимости по трём погрешностям eₖ₋₁, eₖ и eₖ₊₁."}},
        {"3", {"e_k", "e_k/e_(k-1)^2", "p_k"}, {"e_k/e_(k-1)", "d_k/d_(k-1)", "e_k/d_k"},
         {"eₖ/eₖ₋₁² → |f″(x*)/(2f′(x*))| = 2/(2·2√2) = 1/(2√2) ≈ 0.353553",
          "pₖ = ln(eₖ₊₁/eₖ)/ln(eₖ/eₖ₋₁) — оценка порядка сходимости по трём погрешностям eₖ₋₁, eₖ и eₖ₊₁."}},
    };
    for (const auto& c : cases) {
        auto t = read_csv(trace({"--errors", "--csv", c.m, "0", "1", "1e-6"}).out);
        for (const char* h : c.shown)
            EXPECT_LT(t.at(h), t.head.size()) << c.m << ": no " << h;
        for (const char* h : c.not_shown)
            EXPECT_EQ(t.at(h), t.head.size()) << c.m << ": " << h;
        auto text = trace({"--errors", c.m, "0", "1", "1e-6"});
        for (const char* n : c.said)
            EXPECT_NE(text.out.find(n), std::string::npos) << c.m << ": no «" << n << "» in\n" << text.out;
        // nor without --errors
        auto plain = trace({c.m, "0", "1", "1e-6"});
        EXPECT_EQ(plain.out.find(c.said[0]), std::string::npos) << c.m;
        // the notation of the documents: a decimal comma, TeX's limits
        auto md = trace({"--errors", "--format=markdown", c.m, "0", "1", "1e-6"}).out;
        auto tex = trace({"--errors", "--format=latex", c.m, "0", "1", "1e-6"}).out;
        if (c.m[0] == '2') {
            EXPECT_NE(md.find("3 − 2√2 ≈ 0,171573"), std::string::npos) << md;
            EXPECT_NE(tex.find("$e_{k}/e_{k-1} \\to  |\\varphi'(x^*)| = 1/(2(1 + \\sqrt{2}) + 1) = 3 - 2\\sqrt{2} \\approx  "
                               "0{,}171573$"), std::string::npos) << tex;
            EXPECT_NE(tex.find("$p_{k} = \\ln (e_{k+1}/e_{k})/\\ln (e_{k}/e_{k-1})$"), std::string::npos) << tex;
        } else if (c.m[0] == '3') {
            EXPECT_NE(tex.find("|f''(x^*)/(2f'(x^*))|"), std::string::npos) << tex;
        } else {
            EXPECT_NE(tex.find("$d_{k} = |b - a|/2^{k}$"), std::string::npos) << tex;
        }
    }
}

// Where single precision did not halve an interval exactly (a midpoint
// rounded, or onto an end), the note says that d_k = |b - a|/2^k holds in
// exact arithmetic; where every ratio is 1/2 it says no more.
TEST(errors, dichotomy_says_where_its_intervals_were_not_halved)
{
    const char* rounded = "В одинарной точности середина отрезка и его длина d округляются";
    for (auto [a, b, epsil] : {std::tuple{"0", "1", "1e-3"}, {"0.1", "0.9", "1e-3"}, {"0", "1", "0"},
                               {"0.5", "0.5", "0"}}) {
        auto t = read_csv(trace({"--errors", "--csv", "1", a, b, epsil}).out);
        bool halved = true;
        for (const auto& row : t.rows)
            halved = halved && (row[t.at("d_k/d_(k-1)")].empty() || row[t.at("d_k/d_(k-1)")] == "0.5");
        auto text = trace({"--errors", "1", a, b, epsil}).out;
        EXPECT_EQ(text.find(rounded) == std::string::npos, halved) << a << " " << b << " " << epsil << ":\n" << text;
    }
}

// The error the issue found wrong in its ninth digit, and the ratios a
// student must see settle: 3 - 2 sqrt 2 for iteration, 1/(2 sqrt 2) for Newton.
TEST(errors, show_the_exact_error_and_the_ratios_of_each_method)
{
    auto it = read_csv(trace({"--errors", "--csv", "2", "0", "1", "1e-6"}).out);
    ASSERT_GT(it.rows.size(), 8u);
    EXPECT_EQ(it.rows[6][it.at("e_k/e_(k-1)")].substr(0, 4), "0.17");
    auto nt = read_csv(trace({"--errors", "--csv", "3", "0", "1", "1e-7"}).out);
    ASSERT_GT(nt.rows.size(), 5u);
    EXPECT_EQ(nt.rows[4][nt.at("e_k/e_(k-1)^2")].substr(0, 4), "0.35");
    EXPECT_EQ(nt.rows[5][nt.at("x")], "0.881373584");
    EXPECT_EQ(nt.rows[5][nt.at("e_k")], "2.74906573e-09");
}

// The passes of simple iteration or Newton's method from x0, written
// plainly: each step in single precision as the equation is, and the stop
// when d <= epsil or a value comes again.
std::vector<float> passes_from(method m, float x, float epsil)
{
    std::vector<float> xs{x};
    for (int n = 1; n <= 1000; ++n) {
        float e1 = static_cast<float>(std::exp(static_cast<double>(x)));
        float e2 = static_cast<float>(std::exp(-static_cast<double>(x)));
        float next = m == method::iteration
                         ? static_cast<float>(std::log(2.0 + e2))
                         : static_cast<float>(x - (static_cast<double>(e1) - e2 - 2) / (static_cast<double>(e2) + e1));
        float d = static_cast<float>(std::fabs(static_cast<double>(x) - next));
        xs.push_back(next);
        if (!(epsil < d) || next == x || (xs.size() > 2 && next == xs[xs.size() - 3]))
            break;
        x = next;
    }
    return xs;
}

// --x0 starts the run at the value typed, whatever the interval, and the
// table, its head and its bound follow: every x as the plain model makes
// it, the start in the head, and the printed bound at or above the true
// error, from starts on both sides of the root and at the ends of the range.
TEST(start, of_one_s_own_gives_the_passes_from_it_and_a_bound_that_holds)
{
    const struct {
        const char* m;
        const char* typed;
        float x0;
    } starts[] = {
        {"2", "1", 1},      {"2", "-0,5", -0.5f}, {"2", "-88", -88},  {"2", "88", 88},    {"2", "0.881373587", 0.881373587f},
        // one pass to 10 from far below the root: the bound takes φ′ at
        // the start, where it is near 1, not the 1/5 of later passes
        {"2", "-3", -3},
        {"3", "1", 1},      {"3", "-3", -3},      {"3", "2,5", 2.5f}, {"3", "88", 88},    {"3", "-88", -88},
        {"3", "0.881373587", 0.881373587f},
    };
    for (const auto& s : starts) {
        for (const char* epsil : {"1e-3", "0", "10"}) {
            std::string named = std::string(s.m) + " --x0=" + s.typed + " epsil " + epsil;
            method m = s.m[0] == '2' ? method::iteration : method::newton;
            auto r = trace({"--csv", std::string("--x0=") + s.typed, s.m, "0", "1", epsil});
            ASSERT_EQ(r.status, 0) << named << ": " << r.err;
            auto t = read_csv(r.out);
            auto want = passes_from(m, s.x0, as_float(epsil));
            ASSERT_EQ(t.rows.size(), want.size()) << named;
            for (std::size_t k = 0; k < want.size(); ++k)
                EXPECT_EQ(t.rows[k][t.at("x")], num(want[k])) << named << ", k = " << k;
            const std::string& bound = t.rows.back()[t.at("граница")];
            if (!bound.empty())
                EXPECT_GE(std::strtod(bound.c_str(), nullptr), exact_error(want.back())) << named;
            else
                EXPECT_GT(exact_error(want.back()), 1e-3) << named << ": no bound for a result near the root";
        }
        auto text = trace({std::string("--x0=") + s.typed, s.m, "0", "1", "1e-3"});
        EXPECT_NE(text.out.find(", x₀ = " + num(s.x0) + "\n"), std::string::npos) << text.out;
    }
    // the start marks the convergence picture's subtitle too
    scratch folder;
    ASSERT_FALSE(folder.dir.empty()) << "no folder for the picture";
    std::string file = folder.dir + "/start.svg";
    ASSERT_EQ(trace({"--x0=1,5", "--svg=" + file, "3", "0", "1", "1e-6"}).status, 0);
    EXPECT_NE(slurp(file).find("метод Ньютона, отрезок [0; 1], ε = 10⁻⁶, x₀ = 1,5"), std::string::npos) << slurp(file);
}

// The bound and Newton's estimate as the last row prints them, for a table
// of runs, against their formulas computed once in 60-digit decimal
// arithmetic (python3's decimal: x and d the printed floats, u = 2^-24,
// the margin 1 + 10^-6, e^x, ln and √ to 60 digits). A value whose nine
// digits, rounded to the nearest, also bound it from above is pinned to
// them; the others (the exact value a little above their nine digits)
// must lie within one unit of their ninth digit.
struct bounded_case {
    std::vector<std::string> args; // МЕТОД A B EPSIL
    const char* bound;             // printed, or "" where only near
    const char* bound_exact;
    const char* estimate;          // Newton's, printed, or ""
    const char* estimate_exact;    // "" for the others
};

const bounded_case bounded[] = {
    {{"1", "0", "1", "0"}, "1.07019904e-07", "1.07019903870778344926e-07", "", ""},
    {{"1", "0", "1", "1e-6"}, "", "1.00108968208304807071e-06", "", ""},
    {{"1", "0.9", "0.1", "0.1"}, "0.0500000653", "5.00000652966468422944e-02", "", ""},
    {{"2", "0", "1", "0"}, "5.21541083e-08", "5.21541082693311519695e-08", "", ""},
    {{"2", "0.5", "1", "1e-3"}, "0.000109143705", "1.09143704577438163282e-04", "", ""},
    {{"2", "0", "1", "10"}, "", "6.17996371289058910037e+00", "", ""}, // one pass: q at x - d
    {{"2", "0.9", "0.1", "1e-6"}, "", "1.26660016252645472486e-07", "", ""},
    {{"3", "0", "1", "0"}, "", "8.94070516054308950604e-08", "2.98023224e-08", "2.98023223876953125000e-08"},
    {{"3", "0", "1", "0.1"}, "0.000128087211", "1.28087210787355162793e-04", "", "1.25731541337994930920e-04"},
    {{"3", "0.9", "0.1", "1e-3"}, "8.9435262e-08", "8.94352619502909224887e-08", "2.98023224e-08",
     "2.98023223876953125000e-08"},
    {{"3", "0.5", "1", "1e-3"}, "4.31977556e-07", "4.31977555626793904625e-07", "", "3.42131959362146679553e-07"},
    {{"3", "0.8", "0.9", "0.1"}, "0.00294377936", "2.94377935698397806899e-03", "", "2.70638277245382943142e-03"},
};

void near_or_pinned(const std::string& shown, const char* pinned, const char* exact, const std::string& where)
{
    if (*exact == 0) {
        EXPECT_EQ(shown, "") << where;
        return;
    }
    if (*pinned) {
        EXPECT_EQ(shown, pinned) << where;
        return;
    }
    long double e = std::strtold(exact, nullptr), s = std::strtold(shown.c_str(), nullptr);
    long double unit = std::pow(10.0L, std::floor(std::log10(e)) - 8);
    EXPECT_LE(std::fabs(s - e), unit) << where << ": shown " << shown << ", exact " << exact;
}

TEST(errors, the_printed_bound_and_estimate_are_their_formulas_to_the_last_digit)
{
    for (const auto& c : bounded) {
        std::vector<std::string> args{"--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = trace(args);
        ASSERT_EQ(r.status, 0) << r.err;
        auto t = read_csv(r.out);
        ASSERT_FALSE(t.rows.empty());
        const auto& last = t.rows.back();
        std::string where = c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3];
        near_or_pinned(last[t.at("граница")], c.bound, c.bound_exact, where + ", bound");
        near_or_pinned(last[t.at("оценка")], c.estimate, c.estimate_exact, where + ", estimate");
    }
}

} // namespace

// Each format read back by the program its users open it with, against the
// CSV of the same run: every number the same number, every word the same
// word, a dash where CSV has nothing.
namespace {

const std::vector<std::string> runs_for_formats[] = {
    {"--errors", "3", "0", "1", "1e-7"},
    {"--errors", "1", "0.9", "0.1", "1e-3"},
    {"--compare", "0", "1", "1e-8"},
    {"--table", "0", "1", "0.1", "1e-8"},
};

std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// A file in a folder of this run's own (scratch.h), or the folder itself.
// (Its path has no "//", which TeX would take for "every folder below".)
std::string in_folder(const std::string& name = "")
{
    static const scratch folder;
    return name.empty() ? folder.dir : folder.dir + "/" + name;
}

// The helpers of the tests that read a format back through another
// program, where one of those programs is here.
#if defined(MARKDOWN) || defined(PANDOC) || defined(PDFLATEX) || defined(SOFFICE)
bool is_number(const std::string& s)
{
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0;
}

// The columns that CSV alone has: how a one-method run stopped, its bounds.
bool machine_only(const csv_table& t, std::size_t col)
{
    return t.head[0] == "k" && (t.head[col] == "остановка" || t.head[col] == "граница" || t.head[col] == "оценка");
}

std::string unescaped(std::string s)
{
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, std::string(from).size(), to);
    return s;
}

// A Markdown number back in C: 1,5·10⁻⁷ is 1.5e-7.
std::string plain_number(std::string s)
{
    if (s.rfind("−", 0) == 0)
        s = "-" + s.substr(std::string("−").size());
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.rfind("10", 0) == 0 && s.size() > 2 && s[2] != '.' && !std::isdigit(static_cast<unsigned char>(s[2])))
        s = "1·" + s; // a power of ten alone
    auto dot = s.find("·10");
    if (dot == std::string::npos)
        return s;
    std::string exp;
    static const char* const sup[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    for (std::size_t at = dot + std::string("·10").size(); at < s.size();) {
        if (s.compare(at, std::string("⁻").size(), "⁻") == 0) {
            exp += '-';
            at += std::string("⁻").size();
            continue;
        }
        bool found = false;
        for (int d = 0; d < 10; ++d)
            if (s.compare(at, std::string(sup[d]).size(), sup[d]) == 0) {
                exp += static_cast<char>('0' + d);
                at += std::string(sup[d]).size();
                found = true;
            }
        if (!found)
            return s;
    }
    return s.substr(0, dot) + "e" + exp;
}
#endif

TEST(read_back, markdown_renders_as_a_table_of_the_same_cells)
{
#if defined(MARKDOWN) || defined(PANDOC)
    for (const auto& args : runs_for_formats) {
        auto with = [&](const char* f) {
            std::vector<std::string> a{f};
            a.insert(a.end(), args.begin(), args.end());
            return trace(a).out;
        };
        auto csv = read_csv(with("--format=csv"));
        std::string md = in_folder("table.md");
        spit(md, with("--format=markdown"));
#ifdef MARKDOWN
        auto html = run_command({MARKDOWN, "-m", "markdown", "-x", "tables", md}, "", {"LC_ALL=C.UTF-8"}, 30000);
#else
        auto html = run_command({PANDOC, "-f", "markdown", "-t", "html", md}, "", {"LC_ALL=C.UTF-8"}, 30000);
#endif
        ASSERT_EQ(html.status, 0) << html.err;
        std::vector<std::vector<std::string>> rows;
        for (std::size_t at = 0; (at = html.out.find("<tr", at)) != std::string::npos;) {
            std::size_t end = html.out.find("</tr>", at);
            std::vector<std::string> cells;
            for (std::size_t c = at; (c = html.out.find("<t", c + 1)) != std::string::npos && c < end;) {
                if (html.out[c + 2] != 'd' && html.out[c + 2] != 'h')
                    continue;
                std::size_t from = html.out.find('>', c) + 1;
                cells.push_back(unescaped(html.out.substr(from, html.out.find("</t", from) - from)));
            }
            rows.push_back(cells);
            at = end;
        }
        ASSERT_EQ(rows.size(), csv.rows.size() + 1) << html.out;
        for (std::size_t r = 0; r < csv.rows.size(); ++r) {
            std::vector<std::string> want;
            for (std::size_t c = 0; c < csv.head.size(); ++c)
                if (!machine_only(csv, c))
                    want.push_back(csv.rows[r][c]);
            ASSERT_EQ(rows[r + 1].size(), want.size()) << args[0];
            for (std::size_t c = 0; c < want.size(); ++c) {
                const std::string& got = rows[r + 1][c];
                if (want[c].empty())
                    EXPECT_EQ(got, "—");
                else if (is_number(want[c]))
                    EXPECT_EQ(std::strtod(plain_number(got).c_str(), nullptr), std::strtod(want[c].c_str(), nullptr))
                        << got << " for " << want[c];
                else
                    EXPECT_EQ(got, want[c]);
            }
        }
    }
#else
    GTEST_SKIP() << "no Markdown renderer here (.ci/setup --tests installs python3-markdown)";
#endif
}

TEST(read_back, latex_compiles_in_a_russian_document_with_decimal_commas)
{
#ifdef PDFLATEX
    std::string doc = "\\documentclass{article}\n\\usepackage[T2A]{fontenc}\n\\usepackage[utf8]{inputenc}\n"
                      "\\usepackage[russian]{babel}\n"
                      // a page that holds the widest table, for the text read back
                      "\\pdfpagewidth=60cm \\pdfpageheight=120cm \\textwidth=55cm \\textheight=110cm\n"
                      "\\begin{document}\n";
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < std::size(runs_for_formats); ++i) {
        std::vector<std::string> a{"--format=latex"};
        a.insert(a.end(), runs_for_formats[i].begin(), runs_for_formats[i].end());
        std::string tex = "table" + std::to_string(i) + ".tex";
        spit(in_folder(tex), trace(a).out);
        doc += "\\input{" + tex + "}\n\n";
        a[0] = "--format=csv";
        auto csv = read_csv(trace(a).out);
        // the floats in full, the double contrast to twelve digits, the
        // rest to three
        for (const auto& r : csv.rows)
            for (std::size_t c = 0; c < r.size(); ++c)
                if (!machine_only(csv, c) && is_number(r[c]) && r[c].find('.') != std::string::npos) {
                    const std::string& h = csv.head[c];
                    bool full = h == "a" || h == "b" || h == "x" || h == "epsil";
                    numbers.push_back(full ? r[c] : num(std::strtod(r[c].c_str(), nullptr), h == "x_double" ? 12 : 3));
                }
    }
    spit(in_folder("handout.tex"), doc + "\\end{document}\n");
    auto r = run_command({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" -interaction=nonstopmode -halt-on-error handout.tex",
                          in_folder(), PDFLATEX},
                         "", {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + in_folder()}, 240000);
    ASSERT_EQ(r.status, 0) << r.out;
    std::string log = slurp(in_folder("handout.log"));
    EXPECT_EQ(log.find("Missing character"), std::string::npos) << log;
#ifdef PDFTOTEXT
    auto text = run_command({PDFTOTEXT, in_folder("handout.pdf"), "-"}, "", {"LC_ALL=C.UTF-8"}, 30000);
    ASSERT_EQ(text.status, 0);
    // every fraction with its decimal comma, and no space after it
    for (std::string n : numbers) {
        n = n.substr(0, n.find('e'));
        n = n.substr(n[0] == '-' ? 1 : 0);
        std::replace(n.begin(), n.end(), '.', ',');
        EXPECT_NE(text.out.find(n), std::string::npos) << n;
    }
#endif
#else
    GTEST_SKIP() << "no pdflatex here (.ci/setup --tests installs texlive-latex-base, texlive-lang-cyrillic)";
#endif
}

// Each kind of LaTeX table fits a page of A4 with margins of 2 cm at the
// document's own size: no overfull line, the table's or its notes', and
// no table taller than the page.
TEST(read_back, latex_fits_a4_with_margins_of_2_cm)
{
#ifdef PDFLATEX
    const std::vector<std::string> kinds[] = {
        {"--errors", "1", "0", "1", "0"},
        {"--errors", "1", "0.9", "0.1", "1e-3"},
        {"--errors", "2", "0", "1", "0"},
        {"--errors", "3", "0", "1", "0"},
        {"--errors", "3", "0.5", "1", "1e-7"},
        // 93 rows from a start far from the root: taller than a page
        {"--errors", "--x0=88", "3", "0", "1", "0"},
        {"2", "0", "1", "1e-6"},
        {"--table", "0", "1"},
        {"--table", "0.9", "1"},
        // the widest accuracies the table shows (six digits and an
        // exponent of two), beside three-digit counts and a mark
        {"--table", "0", "1", "1e-45", "1.23457e-37"},
        {"--compare", "0", "1", "1e-8"},
        {"--compare", "0.9", "1", "0"},
    };
    for (const auto& kind : kinds) {
        std::vector<std::string> a{"--format=latex"};
        a.insert(a.end(), kind.begin(), kind.end());
        spit(in_folder("page.tex"), trace(a).out);
        spit(in_folder("a4.tex"), "\\documentclass{article}\n\\usepackage[T2A]{fontenc}\n\\usepackage[utf8]{inputenc}\n"
                                  "\\usepackage[russian]{babel}\n\\usepackage[a4paper,margin=2cm]{geometry}\n"
                                  "\\begin{document}\n\\input{page.tex}\n\\end{document}\n");
        auto r = run_command(
            {"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" -interaction=nonstopmode -halt-on-error a4.tex", in_folder(), PDFLATEX},
            "", {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=" + in_folder()}, 240000);
        ASSERT_EQ(r.status, 0) << r.out;
        std::string log = slurp(in_folder("a4.log"));
        std::size_t at = log.find("Overfull \\");
        EXPECT_EQ(at, std::string::npos) << kind[0] << " " << kind[1] << ": " << log.substr(at == std::string::npos ? 0 : at, 80);
    }
#else
    GTEST_SKIP() << "no pdflatex here (.ci/setup --tests installs texlive-latex-base, texlive-lang-cyrillic)";
#endif
}

// LibreOffice Calc reads the Russian CSV (semicolons, decimal commas) with
// Russian number recognition: every number cell a number, of the same value.
TEST(read_back, csv_ru_opens_in_calc_with_every_number_a_number)
{
#ifdef SOFFICE
    for (const auto& args : runs_for_formats) {
        std::vector<std::string> a{"--format=csv-ru"};
        a.insert(a.end(), args.begin(), args.end());
        spit(in_folder("sheet.csv"), trace(a).out);
        a[0] = "--format=csv";
        auto csv = read_csv(trace(a).out);
        std::remove(in_folder("sheet.fods").c_str());
        auto r = run_command({SOFFICE, "--headless", "--infilter=CSV:59,34,76,1,,1049", "--convert-to", "fods",
                              "--outdir", in_folder(), in_folder("sheet.csv")},
                             "", {"LC_ALL=ru_RU.UTF-8", "HOME=" + in_folder(), "PATH=/usr/bin:/bin"}, 120000);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string sheet = slurp(in_folder("sheet.fods"));
        // the rows of the sheet, each cell "" (empty), a number's value or s:text
        std::vector<std::vector<std::string>> rows;
        for (std::size_t at = 0; (at = sheet.find("<table:table-row", at)) != std::string::npos;) {
            std::size_t end = sheet.find("</table:table-row>", at);
            std::vector<std::string> cells;
            for (std::size_t c = at; (c = sheet.find("<table:table-cell", c + 1)) != std::string::npos && c < end;) {
                std::string tag = sheet.substr(c, sheet.find('>', c) - c);
                int repeat = 1;
                if (auto k = tag.find("table:number-columns-repeated=\""); k != std::string::npos)
                    repeat = std::stoi(tag.substr(k + 31));
                std::string v;
                if (auto k = tag.find("office:value-type=\"float\""); k != std::string::npos) {
                    auto at_v = tag.find("office:value=\"") + 14;
                    v = tag.substr(at_v, tag.find('"', at_v) - at_v);
                } else if (tag.find("office:value-type=\"string\"") != std::string::npos) {
                    auto p = sheet.find("<text:p>", c) + 8;
                    v = "s:" + unescaped(sheet.substr(p, sheet.find("</text:p>", p) - p));
                }
                for (int i = 0; i < repeat && i < 64; ++i)
                    cells.push_back(v);
            }
            while (!cells.empty() && cells.back().empty())
                cells.pop_back();
            if (!cells.empty())
                rows.push_back(cells);
            at = end;
        }
        ASSERT_EQ(rows.size(), csv.rows.size() + 1) << args[0];
        for (std::size_t i = 0; i < csv.rows.size(); ++i) {
            auto want = csv.rows[i];
            while (!want.empty() && want.back().empty())
                want.pop_back();
            ASSERT_EQ(rows[i + 1].size(), want.size()) << args[0] << " row " << i;
            for (std::size_t c = 0; c < want.size(); ++c) {
                if (want[c].empty())
                    EXPECT_EQ(rows[i + 1][c], "");
                else if (is_number(want[c])) // Calc keeps 15 digits
                    EXPECT_NEAR(std::strtod(rows[i + 1][c].c_str(), nullptr), std::strtod(want[c].c_str(), nullptr),
                                std::fabs(std::strtod(want[c].c_str(), nullptr)) * 1e-14)
                        << "row " << i << ": Calc has " << rows[i + 1][c] << " for " << want[c];
                else
                    EXPECT_EQ(rows[i + 1][c], "s:" + want[c]);
            }
        }
    }
#else
    GTEST_SKIP() << "no LibreOffice here (.ci/setup --tests installs libreoffice-calc-nogui)";
#endif
}

// The formats' own bytes, read without the programs they are for: csv-ru
// is the CSV of the same run with a byte order mark, semicolons, decimal
// commas and a capital E (its power without a plus or leading zeros); Markdown and LaTeX put numbers to the right and
// words to the left, and LaTeX sets a minus in mathematics.
TEST(formats, csv_ru_is_the_csv_with_a_mark_semicolons_commas_and_a_capital_e)
{
    for (const auto& args : runs_for_formats) {
        std::vector<std::string> a{"--format=csv"};
        a.insert(a.end(), args.begin(), args.end());
        std::string csv = trace(a).out;
        a[0] = "--format=csv-ru";
        std::string ru = trace(a).out;
        ASSERT_EQ(csv.find('"'), std::string::npos) << csv;
        std::string want = "\xEF\xBB\xBF";
        bool exponent = false;
        for (const auto& l : lines(csv)) {
            auto fields = words(l, ',');
            for (std::size_t i = 0; i < fields.size(); ++i) {
                std::string f = fields[i];
                char* end = nullptr;
                std::strtod(f.c_str(), &end);
                if (!f.empty() && *end == 0) {
                    std::replace(f.begin(), f.end(), '.', ',');
                    // the power as a spreadsheet writes it: E-8, E9
                    if (std::size_t e = f.find('e'); e != std::string::npos) {
                        exponent = true;
                        int power = std::atoi(f.c_str() + e + 1);
                        f = f.substr(0, e) + "E" + std::to_string(power);
                    }
                }
                want += (i ? ";" : "") + f;
            }
            want += "\n";
        }
        EXPECT_EQ(ru, want) << args[0];
        if (args[0] == "--errors" && args[1] == "3") {
            EXPECT_TRUE(exponent) << "a run with powers of ten";
        }
    }
}

// A Markdown or LaTeX document in one notation, its heads and notes as its
// cells: decimal commas, powers of ten, the true minus in Markdown, ε for
// the accuracy, and LaTeX's formulas in mathematics, not sign by sign.
TEST(formats, markdown_and_latex_write_every_number_as_their_cells_do)
{
    std::vector<std::vector<std::string>> runs(std::begin(runs_for_formats), std::end(runs_for_formats));
    runs.push_back({"1", "0.881373584", "1", "0.01"});
    runs.push_back({"--compare", "0", "0.5", "1e-3"});
    runs.push_back({"3", "0", "1", "0"});
    for (const auto& args : runs) {
        for (const char* f : {"--format=markdown", "--format=latex"}) {
            std::vector<std::string> a{f};
            a.insert(a.end(), args.begin(), args.end());
            auto r = trace(a);
            ASSERT_EQ(r.status, 0) << r.err;
            std::string doc = r.out;
            bool tex = std::string(f) == "--format=latex";
            // (LaTeX's own words: the letter, the spacing of the rows)
            for (const char* own : {"\\varepsilon", "{\\arraystretch}{1.2}"})
                for (std::size_t at; (at = doc.find(own)) != std::string::npos;)
                    doc.erase(at, std::string(own).size());
            SCOPED_TRACE(std::string(f) + " " + args[0] + ":\n" + r.out);
            EXPECT_EQ(doc.find("epsil"), std::string::npos);
            auto digit = [&](std::size_t i) { return i < doc.size() && std::isdigit(static_cast<unsigned char>(doc[i])); };
            for (std::size_t i = 1; i + 1 < doc.size(); ++i) {
                if (doc[i] == 'e' && digit(i - 1) && (digit(i + 1) || ((doc[i + 1] == '-' || doc[i + 1] == '+') && digit(i + 2))))
                    ADD_FAILURE() << "e-notation: " << doc.substr(i - 1 < 12 ? 0 : i - 12, 24);
                if (doc[i] == '.' && digit(i - 1) && digit(i + 1))
                    ADD_FAILURE() << "a decimal point: " << doc.substr(i - 1 < 12 ? 0 : i - 12, 24);
                if (!tex && doc[i] == '-' && digit(i + 1))
                    ADD_FAILURE() << "a hyphen for minus: " << doc.substr(i - 1 < 12 ? 0 : i - 12, 24);
            }
            if (tex) {
                EXPECT_EQ(doc.find("\\("), std::string::npos);
            }
        }
    }
}

struct aligned_case {
    std::vector<std::string> args;
    const char* markdown_rule;
    const char* latex_columns;
};

const aligned_case aligned[] = {
    {{"--errors", "1", "0", "1", "0.1"}, "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
     "\\begin{tabular}{rrrrrrrrr}"},
    // (LaTeX sets these two on their side: a column a method, a row a figure)
    {{"--compare", "0", "1", "0.01"}, "| :--- | ---: | ---: | ---: | :--- | ---: | ---: | ---: | ---: | ---: |",
     "\\begin{tabular}{lrrr}"},
    {{"--table", "0", "1", "0.1"}, "| ---: | :--- | ---: | ---: | ---: | ---: | :--- | ---: | ---: |",
     "\\begin{tabular}{lrrr}"},
};

TEST(formats, markdown_and_latex_put_numbers_right_and_words_left)
{
    for (const auto& c : aligned) {
        std::vector<std::string> a{"--format=markdown"};
        a.insert(a.end(), c.args.begin(), c.args.end());
        auto md = lines(trace(a).out);
        auto rule = std::find_if(md.begin(), md.end(), [](const std::string& l) { return l.rfind("| -", 0) == 0 || l.rfind("| :", 0) == 0; });
        ASSERT_NE(rule, md.end()) << c.args[0];
        EXPECT_EQ(*rule, c.markdown_rule) << c.args[0];
        a[0] = "--format=latex";
        std::string tex = trace(a).out;
        EXPECT_NE(tex.find(std::string(c.latex_columns) + "\n"), std::string::npos) << c.args[0] << ":\n" << tex;
    }
}

TEST(formats, latex_sets_every_minus_in_mathematics)
{
    std::string tex = trace({"--format=latex", "--errors", "2", "0", "1", "0.1"}).out;
    // the note's |x − x*|, and a negative f(x) in a cell
    EXPECT_NE(tex.find("$|x - x^*|"), std::string::npos) << tex;
    EXPECT_NE(tex.find("& $-0{,}00925$ &"), std::string::npos) << tex;
    // (the comment line that heads it aside) no − in the text, and no
    // hyphen for a minus outside mathematics
    EXPECT_EQ(tex.find("−", tex.find('\n')), std::string::npos) << tex;
    bool math = false;
    for (std::size_t i = tex.find('\n'); i < tex.size(); ++i) {
        if (tex[i] == '$' && tex[i - 1] != '\\')
            math = !math;
        bool digit = i + 1 < tex.size() && std::isdigit(static_cast<unsigned char>(tex[i + 1]));
        if (!math && tex[i] == '-' && (digit || (tex[i - 1] == ' ' && tex[i + 1] == ' ')))
            ADD_FAILURE() << "a hyphen for a minus: " << tex.substr(i < 20 ? 0 : i - 20, 40);
    }
}

// A dichotomy whose computed end signs agree stops as «нет смены знака» in
// every format and in --compare; the others stop as ever.
TEST(formats, the_rootless_stop_is_said_in_every_format)
{
    for (const char* f : {"text", "csv", "csv-ru", "markdown", "latex"}) {
        for (bool cmp : {false, true}) {
            std::vector<std::string> a{std::string("--format=") + f};
            if (cmp)
                a.push_back("--compare");
            else
                a.push_back("1");
            for (const char* v : {"0.881373584", "1", "0.01"})
                a.push_back(v);
            auto r = trace(a);
            ASSERT_EQ(r.status, 0) << r.err;
            std::string out = r.out;
            // where dichotomy's stop is: its row in --compare (in LaTeX, which
            // sets the methods side by side, the first cell of the row of
            // stops), after the table alone
            bool turned = cmp && std::string(f) == "latex";
            std::size_t at = cmp ? out.find(turned ? "\nостановка & " : "дихотомия") : 0;
            ASSERT_NE(at, std::string::npos) << f << ":\n" << out;
            if (turned)
                at += std::string("\nостановка & ").size();
            std::string part = cmp ? out.substr(at, out.find(turned ? '&' : '\n', at) - at) : out;
            EXPECT_NE(part.find("нет смены знака"), std::string::npos) << f << (cmp ? " --compare" : "") << ":\n" << out;
            // done nowhere (the warning's "не выполнено" aside)
            for (std::size_t at; (at = part.find("не выполнено")) != std::string::npos;)
                part.erase(at, std::string("не выполнено").size());
            EXPECT_EQ(part.find("выполнено"), std::string::npos) << f << ":\n" << out;
        }
    }
    // and the others on the same interval are done
    auto r = trace({"--compare", "--csv", "0.881373584", "1", "0.01"});
    auto t = read_csv(r.out);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1][t.at("остановка")], "выполнено");
    EXPECT_EQ(t.rows[2][t.at("остановка")], "выполнено");
}

} // namespace

// A picture is written whole or not at all: when the disk refuses the
// bytes (here a file size limit), the file that was there stays as it was,
// no temporary file is left, and the message says why in the user's words.
namespace {

TEST(files, a_picture_that_cannot_be_written_leaves_the_old_file_and_no_other)
{
    std::string dir = in_folder("files");
    mkdir(dir.c_str(), 0777);
    std::string file = dir + "/c.svg";
    spit(file, "old");
    // SIGXFSZ ignored, so that the write fails with EFBIG
    auto r = run_command({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" --compare --svg=\"$1\" 0 1 1e-7",
                          ROOTS_TRACE_BIN, file},
                         "", {"LC_ALL=C.UTF-8"}, 10000);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось записать «" + file + "»: File too large\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(run_command({"/bin/ls", "-A", dir}, "", {"LC_ALL=C.UTF-8"}, 10000).out, "c.svg\n");
    // and written, it replaces the old one
    r = trace({"--svg=" + file, "1", "0", "1", "0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(file).find("</svg>"), std::string::npos);
    EXPECT_EQ(run_command({"/bin/ls", "-A", dir}, "", {"LC_ALL=C.UTF-8"}, 10000).out, "c.svg\n");
}

// A new picture has the mode any new file has under the user's umask.
TEST(files, a_new_picture_has_the_mode_of_the_umask)
{
    std::string dir = in_folder("mode");
    mkdir(dir.c_str(), 0777);
    for (auto [umask, mode] : {std::pair{"022", 0644}, {"077", 0600}}) {
        std::string file = dir + "/p" + umask + ".svg";
        auto r = run_command({"/bin/sh", "-c", std::string("umask ") + umask + "; exec \"$0\" --plot=\"$1\" 3 0 1 0.01",
                              ROOTS_TRACE_BIN, file},
                             "", {"LC_ALL=C.UTF-8"}, 10000);
        ASSERT_EQ(r.status, 0) << r.err;
        struct stat st{};
        ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode)) << "umask " << umask;
    }
}

// The system's words in the user's language, as roots gives them.
TEST(files, the_system_s_words_are_in_the_user_s_language)
{
    if (!have("ru_RU.UTF-8") || !have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no Russian locales here (.ci/setup makes them)";
    auto r = trace({"--svg=/nonexistent/c.svg", "1", "0", "1", "0.1"}, {"LANG=ru_RU.UTF-8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось создать файл в каталоге «/nonexistent»: Нет такого файла или каталога\n");
    auto koi = trace({"--svg=/nonexistent/c.svg", "1", "0", "1", "0.1"}, {"LANG=ru_RU.KOI8-R"});
    // KOI8-R has no guillemets: they become straight quotes
    EXPECT_EQ(convert(koi.err, "UTF-8", "KOI8-R"),
              "roots-trace: не удалось создать файл в каталоге \"/nonexistent\": Нет такого файла или каталога\n");
    auto full = run_command({"/bin/sh", "-c", "exec \"$0\" --compare 0 1 0.01 >/dev/full", ROOTS_TRACE_BIN}, "",
                            {"LANG=ru_RU.UTF-8"}, 10000);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "roots-trace: ошибка записи: На устройстве не осталось свободного места\n");
}

} // namespace

namespace {

// Every text table in the locale's character set, the CSV-like formats in
// UTF-8 whatever the locale.
TEST(charset, every_table_is_in_the_locale_s_set_and_every_file_format_in_utf8)
{
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R here (.ci/setup makes it)";
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"--errors", "1", "0", "1", "0.1"}, "Метод половинного деления на отрезке"},
        {{"--compare", "0", "1", "0.1"}, "Три метода на отрезке"},
        {{"--table", "0", "1", "0.1"}, "Результаты при разных epsil на отрезке"},
    };
    for (const auto& [args, head] : runs) {
        auto koi = trace(args, {"LC_ALL=ru_RU.KOI8-R"});
        EXPECT_EQ(convert(koi.out, "UTF-8", "KOI8-R").rfind(head, 0), 0u) << args[0] << ":\n" << koi.out;
        for (const char* f : {"--format=csv", "--format=markdown", "--format=latex"}) {
            std::vector<std::string> a{f};
            a.insert(a.end(), args.begin(), args.end());
            EXPECT_EQ(trace(a, {"LC_ALL=ru_RU.KOI8-R"}).out, trace(a).out) << f << " " << args[0];
        }
    }
}

} // namespace

namespace {

// Each accuracy as the user typed it (its float to six digits), not the
// float's own nine.
TEST(table, shows_each_accuracy_as_typed)
{
    auto r = trace({"--table", "0", "1", "0.01", "0,3", "1e-7"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto ls = lines(r.out);
    std::vector<std::string> firsts;
    for (const auto& l : ls)
        if (l.find("дихотомия") != std::string::npos)
            firsts.push_back(columns(l)[0]);
    EXPECT_EQ(firsts, (std::vector<std::string>{"0.01", "0.3", "1e-07"})) << r.out;
    auto csv = read_csv(trace({"--table", "--csv", "0", "1", "0.01"}).out);
    ASSERT_EQ(csv.rows.size(), 3u);
    for (const auto& row : csv.rows)
        EXPECT_EQ(row[csv.at("epsil")], "0.01");
}

// What the a-priori counts bound, checked in exact arithmetic (double
// stands in for it; the widths here are exact in it): dichotomy meets
// d <= epsil at exactly its count, ⌈log₂(|b − a|/epsil)⌉, or 0 where
// |b − a| <= epsil; simple iteration meets it at its count at the latest,
// and not much earlier: the count is of use to a course.
TEST(table, the_a_priori_counts_bound_the_passes_of_exact_arithmetic)
{
    // the default accuracies, those as wide as the interval or wider, one
    // that halves it to exactly epsil, and an interval of no width
    const std::vector<std::string> inputs[] = {{"0", "1"},       {"0.9", "0.1"}, {"0.5", "1"},
                                               {"0", "0.95"},    {"0", "1", "2", "1", "0.5", "0.125"},
                                               {"0.5", "0.5", "0.1"}, {"0", "0.5", "1e-3", "1e-9"}};
    for (const auto& in : inputs) {
        const std::string &a = in[0], &b = in[1];
        std::vector<std::string> args{"--table", "--csv"};
        args.insert(args.end(), in.begin(), in.end());
        auto r = trace(args);
        ASSERT_EQ(r.status, 0) << r.err;
        auto t = read_csv(r.out);
        ASSERT_EQ(t.rows.size(), in.size() > 2 ? 3 * (in.size() - 2) : 24u);
        float lo = as_float(a), hi = as_float(b);
        for (const auto& row : t.rows) {
            double epsil = std::strtof(row[t.at("epsil")].c_str(), nullptr);
            const std::string& count = row[t.at("N_априори")];
            std::string where = a + " " + b + " " + row[t.at("epsil")] + " " + row[t.at("метод")];
            if (row[t.at("метод")] == "дихотомия") {
                double width = std::fabs(static_cast<double>(hi) - lo);
                int n = 0;
                for (; width > epsil; ++n)
                    width /= 2;
                EXPECT_EQ(count, std::to_string(n)) << where;
            } else if (row[t.at("метод")] == "простые итерации") {
                double x = start(method::iteration, lo, hi).a, d;
                int n = 0;
                do {
                    double next = std::log(2 + std::exp(-x));
                    d = std::fabs(next - x);
                    x = next;
                    ++n;
                } while (d > epsil);
                ASSERT_NE(count, "") << where;
                EXPECT_LE(n, std::stoi(count)) << where;
                // |φ′(x*)| ≈ 0.17 against q = 1/5: ln 0.17 / ln 0.2 ≈ 1.1,
                // and one pass for the first, where L stands for q
                EXPECT_LE(std::stoi(count), n + 1 + n / 5) << where;
            } else {
                EXPECT_EQ(count, "") << where << ": Newton's method has no such count";
            }
        }
    }
}

// The counts themselves, each worked out apart from the program: dichotomy's
// in rationals (the least n with |b − a| <= 2ⁿ·epsil, the floats of the
// texts exactly), simple iteration's in decimals of 60 digits (python3's
// decimal: x₁ = ln(2 + e^(−x₀)), L = 1/(2e^x₀ + 1), then 1 where
// |x₁ − x₀| <= epsil, else the least N >= 2 with L·|x₁ − x₀|/5^(N−2) <= epsil),
// from the x₀ that the pass table prints. None lies within 1% of a tie.
TEST(table, the_a_priori_counts_are_those_worked_out_apart)
{
    struct pinned {
        std::vector<std::string> args; // A B [EPSIL…]
        std::vector<std::string> dichotomy, iteration;
    };
    const pinned cases[] = {
        // x₀ = -1.36787939; the counts of [0, 1] a course works out by hand
        {{"0", "1"}, {"4", "7", "10", "14", "17", "20", "24", "27"}, {"4", "6", "7", "9", "10", "12", "13", "14"}},
        // x₀ = -0.445234358
        {{"0.9", "0.1", "1e-3", "1e-5", "1e-8"}, {"10", "17", "27"}, {"7", "9", "14"}},
        // x₀ = -1.60653067
        {{"0", "0.5", "0.1", "1e-8"}, {"3", "26"}, {"5", "15"}},
        // x₀ = -0.512359679; |b − a|/2⁵ is 1.0000028 epsil
        {{"0.62857306", "0.948573947", "1e-2"}, {"6"}, {"5"}},
        // ⌈log₂ 1⌉ = 0; |x₁ − x₀| = 3.15 > 1, then L·|x₁ − x₀| = 2.09 > 1
        {{"0", "1", "1"}, {"0"}, {"3"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--table", "--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto t = read_csv(trace(args).out);
        std::vector<std::string> dichotomy, iteration;
        for (const auto& row : t.rows) {
            if (row[t.at("метод")] == "дихотомия")
                dichotomy.push_back(row[t.at("N_априори")]);
            else if (row[t.at("метод")] == "простые итерации")
                iteration.push_back(row[t.at("N_априори")]);
        }
        EXPECT_EQ(dichotomy, c.dichotomy) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(iteration, c.iteration) << c.args[0] << " " << c.args[1];
    }
}

// A row whose N is not what its count says of exact arithmetic: marked in
// every format with notes, a line under the table saying why; dichotomy
// either way, simple iteration only past its count (which bounds it), and
// any stop other than d <= epsil. CSV keeps the plain number.
TEST(table, marks_each_n_that_single_precision_took_from_its_count)
{
    struct flagged {
        std::vector<std::string> args; // A B EPSIL
        std::string dichotomy_n;       // as the text table writes it
        std::string note;              // the line under it, or none
    };
    const flagged cases[] = {
        // |b − a|/2⁵ > epsil, but the fifth midpoint rounds down: d = 0.00999999046
        {{"0.62857306", "0.948573947", "1e-2"}, "5*",
         "* Метод половинного деления при epsil = 0.01: вместо априорного N = 6 получено N = 5 — середины в одинарной"
         " точности округляются, и длина отрезка d стала не больше epsil раньше, чем в точной арифметике."},
        {{"0.325561", "0.956431", "1e-7"}, "24*",
         "* Метод половинного деления при epsil = 1e-07: вместо априорного N = 23 получено N = 24 — середины"
         " в одинарной точности округляются, и длина отрезка d оставалась больше epsil дольше, чем в точной"
         " арифметике."},
        {{"0", "1", "1e-8"}, "25*",
         "* Метод половинного деления при epsil = 1e-08: вместо априорного N = 27 получено N = 25 — условие"
         " d ≤ epsil в одинарной точности не выполнено (остановка «повтор»)."},
        // the count 0 is the first pass; simple iteration well inside its count
        {{"0", "1", "1"}, "1", ""},
        {{"0", "1", "1e-2"}, "7", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--table"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string where = c.args[0] + " " + c.args[1] + " " + c.args[2];
        auto r = trace(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> marks;
        for (const auto& l : lines(r.out)) {
            auto cs = columns(l);
            if (cs.size() > 2 && (cs[1] == "дихотомия" || cs[1] == "простые итерации")) {
                EXPECT_EQ(cs[2], cs[1] == "дихотомия" ? c.dichotomy_n : cs[2].substr(0, cs[2].find('*'))) << where;
            }
            if (l.rfind("* ", 0) == 0)
                marks.push_back(l);
        }
        EXPECT_EQ(marks, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note}) << where;
        std::string n = c.dichotomy_n.substr(0, c.dichotomy_n.find('*'));
        auto csv = read_csv(trace({"--table", "--csv", c.args[0], c.args[1], c.args[2]}).out);
        ASSERT_FALSE(csv.rows.empty()) << where;
        EXPECT_EQ(csv.rows[0][csv.at("N")], n) << where;
        bool marked = n != c.dichotomy_n;
        auto md = trace({"--table", "--format=markdown", c.args[0], c.args[1], c.args[2]}).out;
        EXPECT_EQ(md.find("| " + n + "\\* |") != std::string::npos, marked) << md;
        auto tex = trace({"--table", "--format=latex", c.args[0], c.args[1], c.args[2]}).out;
        EXPECT_EQ(tex.find(" " + n + "$^{*}$ ") != std::string::npos, marked) << tex;
    }
}

} // namespace
