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

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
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
// k, for dichotomy a and b, x, f(x), d.
std::vector<std::vector<std::string>> expected_rows(method m, float lim1, float lim2, float epsil, reached& r)
{
    std::vector<std::vector<std::string>> rows;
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
    {"dichotomy_rootless", {"1", "0.881373584", "1", "0.01"}, method::dichotomy, "Остановка: на итерации 4", false,
     true},
    {"dichotomy_below_the_root", {"1", "0", "0.5", "1e-4"}, method::dichotomy, "Остановка: на итерации 13", false,
     true},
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
    std::vector<std::vector<std::string>> seen;
    for (++at; at < ls.size() && !ls[at].empty(); ++at)
        seen.push_back(words(ls[at]));
    EXPECT_EQ(seen, rows) << r.out;

    // the dialogue's result line: N rows, the last row's x
    ASSERT_LT(at + 1, ls.size()) << r.out;
    const std::string& result = ls[at + 1];
    std::ostringstream x, fx;
    x << want.x;
    fx << func(want.x);
    EXPECT_EQ(result, "Аргумент функции = " + x.str() + "\tФункция = " + fx.str() + "\tN = " + std::to_string(seen.size()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(x.str(), num(as_float(seen.back()[c.m == method::dichotomy ? 3 : 1]), 6));

    EXPECT_EQ(r.out.find("Погрешность недостижима в одинарной точности\n") != std::string::npos, c.note) << r.out;
    EXPECT_NE(r.out.find("\n" + std::string(c.stopped)), std::string::npos) << r.out;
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
    auto rows = expected_rows(c.m, as_float(c.args[1]), as_float(c.args[2]), as_float(c.args[3]), want);
    auto ls = lines(r.out);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls[0], c.m == method::dichotomy ? "k,a,b,x,f(x),d" : "k,x,f(x),d");
    std::vector<std::vector<std::string>> seen;
    for (std::size_t i = 1; i < ls.size(); ++i)
        seen.push_back(words(ls[i], ','));
    EXPECT_EQ(seen, rows);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(want.n));
}

INSTANTIATE_TEST_SUITE_P(cases, traced, testing::ValuesIn(traces), [](const auto& info) { return std::string(info.param.name); });

// --compare: the float columns are the routines' own; the double ones meet
// an accuracy that float cannot.
// What double reaches at 1e-8, as the methods' own bounds give it: the
// last interval's width (27 halvings of [0, 1]), q/(1 - q) of the last
// step for iteration (q < 1/5), and for Newton the square of the last step.
struct compare_row {
    std::string name;
    method m;
    double bound;
};
const compare_row compare_rows[] = {{"дихотомия", method::dichotomy, 1.0 / (1 << 27)},
                                    {"простые итерации", method::iteration, 1e-8 / 4},
                                    {"Ньютон", method::newton, 1e-15}};

TEST(compare, holds_the_float_results_of_each_method_and_a_double_that_meets_1e_8)
{
    auto r = trace({"--compare", "0", "1", "1e-8"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto ls = lines(r.out);
    for (const auto& row : compare_rows) {
        std::size_t i = 0;
        while (i < ls.size() && ls[i].rfind(row.name + "  ", 0) != 0)
            ++i;
        ASSERT_LT(i, ls.size()) << row.name << " missing:\n" << r.out;
        auto w = words(ls[i].substr(row.name.size()));
        ASSERT_EQ(w.size(), 7u) << ls[i];
        reached f = solve(row.m, 0, 1, 1e-8f);
        EXPECT_EQ(w[0], num(f.x)) << ls[i];
        EXPECT_EQ(w[1], num(func(f.x))) << ls[i];
        EXPECT_EQ(w[2], std::to_string(f.n)) << ls[i];
        EXPECT_EQ(w[4], num(std::fabs(f.x - root))) << ls[i];
        EXPECT_LE(std::fabs(std::strtod(w[5].c_str(), nullptr) - root), row.bound) << ls[i];
        EXPECT_GT(std::stoi(w[6]), 0);
        if (row.m != method::iteration) {
            EXPECT_NE(w[3], "выполнено") << "float does not meet 1e-8 by " << row.name;
        }
    }
    EXPECT_NE(r.out.find("x* = ln(1 + √2) = " + num(root, 17)), std::string::npos) << r.out;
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
}

TEST(compare, as_csv_is_utf8_in_any_locale_with_points)
{
    auto r = trace({"--compare", "--csv", "0", "1", "0,001"}, {"LC_ALL=ru_RU.CP1251"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto ls = lines(r.out);
    ASSERT_EQ(ls.size(), 4u) << r.out;
    EXPECT_EQ(ls[0], "метод,x,f(x),N,остановка,погрешность,x_double,N_double");
    const char* names[] = {"дихотомия", "итерации", "ньютон"};
    for (int i = 0; i < 3; ++i) {
        auto w = words(ls[i + 1], ',');
        ASSERT_EQ(w.size(), 8u) << ls[i + 1];
        reached f = solve(methods[i].m, 0, 1, 0.001f);
        EXPECT_EQ(w[0], names[i]);
        EXPECT_EQ(w[1], num(f.x));
        EXPECT_EQ(w[3], std::to_string(f.n));
        EXPECT_EQ(w[4], "выполнено");
        EXPECT_LE(std::fabs(std::strtod(w[6].c_str(), nullptr) - root), 0.001);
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
    {"missing_argument", {"1", "0", "1"}, 2, "не хватает аргументов: нужны МЕТОД A B EPSIL"},
    {"missing_for_compare", {"--compare", "0"}, 2, "не хватает аргументов: нужны A B EPSIL"},
    {"one_too_many", {"--compare", "1", "0", "1", "0.1"}, 2, "лишний аргумент «0.1»"},
    {"unknown_method", {"4", "0", "1", "0.1"}, 2, "неизвестный метод «4»"},
    {"svg_without_a_file", {"1", "0", "1", "0.1", "--svg"}, 2, "параметру --svg нужно имя файла"},
    {"letters", {"1", "0", "x", "0.1"}, 1, "«x» — не число"},
    {"exponent_without_digits", {"1", "0", "1", "1e"}, 1, "«1e» — не число"},
    {"too_large_for_a_float", {"2", "0", "1", "1e39"}, 1, "«1e39» — не число"},
    {"a_below_0", {"1", "-0.5", "1", "0.1"}, 1, "ошибка в указании интервала"},
    {"b_above_1", {"--compare", "0", "1,5", "0.1"}, 1, "ошибка в указании интервала"},
    {"svg_cannot_be_written", {"--svg=/nonexistent/c.svg", "1", "0", "1", "0.1"}, 1,
     "не удалось открыть /nonexistent/c.svg: No such file or directory"},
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
    // KOI8-R has no dash: it becomes a hyphen, the rest is the same text
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R here (.ci/setup makes it)";
    auto koi = trace({"-h"}, {"LC_ALL=ru_RU.KOI8-R"});
    std::string plain = r.out;
    for (std::size_t at; (at = plain.find("—")) != std::string::npos;)
        plain.replace(at, std::string("—").size(), "-");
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

} // namespace
