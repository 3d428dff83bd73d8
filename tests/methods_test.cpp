// The equation and the three methods, called directly, with the result
// line caught from cout.

#include "roots/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <regex>
#include <sstream>

namespace {

struct line {
    std::string x, fx;
    int n = 0;
};

// Runs a method and reads back the three values of its result line.
line solve(void (*method)(float, float, float), float lim1, float lim2, float epsil)
{
    std::ostringstream caught;
    auto* old = std::cout.rdbuf(caught.rdbuf());
    method(lim1, lim2, epsil);
    std::cout.rdbuf(old);
    std::smatch m;
    std::string s = caught.str();
    static const std::regex form("^\n[^=]+= ([^\t]+)\t[^=]+= ([^\t]+)\tN = ([0-9]+)\n\n\n$");
    EXPECT_TRUE(std::regex_match(s, m, form)) << s;
    if (m.empty())
        return {};
    return {m[1], m[2], std::stoi(m[3])};
}

struct method_case {
    const char* name;
    void (*method)(float, float, float);
    float lim1, lim2, epsil;
    const char* x;
    const char* fx;
    int n;
};

void PrintTo(const method_case& c, std::ostream* os)
{
    *os << c.name << "(" << c.lim1 << ", " << c.lim2 << ", " << c.epsil << ")";
}

class methods : public ::testing::TestWithParam<method_case> {};

TEST_P(methods, print_the_argument_value_and_passes)
{
    const auto& c = GetParam();
    line got = solve(c.method, c.lim1, c.lim2, c.epsil);
    EXPECT_EQ(got.x, c.x);
    EXPECT_EQ(got.fx, c.fx);
    EXPECT_EQ(got.n, c.n);
}

const method_case cases[] = {
    // the worked example: width 1/128 is the first not above 0.01
    {"dichotomy_0_1", dichotomy, 0, 1, 0.01f, "0.882812", "0.00407183", 7},
    // a coarse accuracy: one pass, the first midpoint
    {"dichotomy_coarse", dichotomy, 0, 1, 1, "0.5", "-0.957809", 1},
    // no root inside: the left end climbs to just below 0.5 (63/128)
    {"dichotomy_no_root", dichotomy, 0, 0.5f, 0.01f, "0.492188", "-0.975397", 6},
    // the ends reversed are used as they stand
    {"dichotomy_reversed", dichotomy, 0.9f, 0.1f, 0.01f, "0.88125", "-0.000349581", 7},
    {"dichotomy_fine", dichotomy, 0, 1, 1e-6f, "0.881373", "-4.47035e-07", 20},
    {"iteration_0_1", iteration, 0, 1, 0.01f, "0.881936", "0.0015913", 5},
    {"iteration_fine", iteration, 0.99f, 1, 1e-6f, "0.881374", "1.19209e-07", 9},
    // the first application of phi already meets the accuracy
    {"iteration_coarse", iteration, 0.5f, 1, 10, "1.39938", "1.80596", 1},
    {"newton_0_1", newton, 0, 1, 0.01f, "0.881374", "8.9407e-08", 5},
    // lim2 plays no part: the same line as above
    {"newton_other_lim2", newton, 0, 0.3f, 0.01f, "0.881374", "8.9407e-08", 5},
    {"newton_reversed", newton, 0.9f, 0.1f, 0.01f, "0.881382", "2.47061e-05", 3},
    {"newton_coarse", newton, 0, 1, 10, "-0.77017", "-3.6972", 1},
};

INSTANTIATE_TEST_SUITE_P(table, methods, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(equation, is_exactly_minus_two_at_zero)
{
    EXPECT_EQ(func(0), -2.0f);
}

TEST(equation, changes_sign_at_the_root_only)
{
    EXPECT_LT(func(0.5f), 0);
    EXPECT_GT(func(0.9f), 0);
    EXPECT_GT(func(1), 0.35f);
    EXPECT_LT(func(1), 0.36f);
}

// Simple iteration must reach the root from every start that an accepted
// interval can give: e^lim1 - e^(-lim2) - 2 runs from -2 to e - 1/e - 2.
TEST(iteration, converges_from_every_start)
{
    const double root = std::log(1 + std::sqrt(2.0));
    const float top = func(1);
    const int steps = 200000;
    for (int i = 0; i <= steps; ++i) {
        float x = static_cast<float>(-2 + (top + 2.0) * i / steps);
        float prev;
        int n = 0;
        do {
            prev = x;
            x = phi(x);
            ++n;
        } while (std::fabs(x - prev) > 1e-7f && n < 50);
        ASSERT_LT(n, 15) << "start " << -2 + (top + 2.0) * i / steps;
        ASSERT_NEAR(x, root, 2e-7) << "start " << -2 + (top + 2.0) * i / steps;
    }
}

} // namespace
