// The equation and the three methods, called directly: what their passes
// reach, and what their routines print of it.

#include "roots/bounds.h"
#include "roots/roots.h"
#include "roots/names.h"
#include "roots/root.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>

using namespace roots;

namespace {

// A value as the result line writes it: the stream's default format.
std::string shown(float v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

struct method_case {
    const char* name;
    method m;
    float lim1, lim2, epsil;
    const char* x;
    const char* fx;
    int n;
};

void PrintTo(const method_case& c, std::ostream* os)
{
    *os << info(c.m).name << "(" << c.lim1 << ", " << c.lim2 << ", " << c.epsil << ")";
}

class methods : public ::testing::TestWithParam<method_case> {};

// What the passes reach from the interval, as the result line shows it.
TEST_P(methods, reach_the_argument_value_and_passes)
{
    const auto& c = GetParam();
    reached r = solve(c.m, c.lim1, c.lim2, c.epsil);
    EXPECT_EQ(shown(r.x), c.x);
    EXPECT_EQ(shown(func(r.x)), c.fx);
    EXPECT_EQ(r.n, c.n);
}

std::string printed(void (*routine)(float, float, float), float lim1, float lim2, float epsil)
{
    std::ostringstream caught;
    auto* old = std::cout.rdbuf(caught.rdbuf());
    routine(lim1, lim2, epsil);
    std::cout.rdbuf(old);
    return caught.str();
}

// Each routine prints the result line of its own method's passes, and
// nothing else when the test was met.
TEST_P(methods, are_printed_by_the_routine_of_their_method)
{
    const auto& c = GetParam();
    void (*routine)(float, float, float) = c.m == method::dichotomy ? dichotomy : c.m == method::iteration ? iteration : newton;
    reached r = solve(c.m, c.lim1, c.lim2, c.epsil);
    ASSERT_EQ(r.how, stop::met);
    std::ostringstream caught;
    auto* old = std::cout.rdbuf(caught.rdbuf());
    show_result(r.x, func(r.x), r.n);
    std::cout.rdbuf(old);
    EXPECT_EQ(printed(routine, c.lim1, c.lim2, c.epsil), caught.str());
}

const method_case cases[] = {
    // the worked example: width 1/128 is the first not above 0.01
    {"dichotomy_0_1", method::dichotomy, 0, 1, 0.01f, "0.882812", "0.00407183", 7},
    // a coarse accuracy: one pass, the first midpoint
    {"dichotomy_coarse", method::dichotomy, 0, 1, 1, "0.5", "-0.957809", 1},
    // no root inside: the left end climbs to just below 0.5 (63/128)
    {"dichotomy_no_root", method::dichotomy, 0, 0.5f, 0.01f, "0.492188", "-0.975397", 6},
    // the ends reversed are used as they stand
    {"dichotomy_reversed", method::dichotomy, 0.9f, 0.1f, 0.01f, "0.88125", "-0.000349581", 7},
    {"dichotomy_fine", method::dichotomy, 0, 1, 1e-6f, "0.881373", "-4.47035e-07", 20},
    {"iteration_0_1", method::iteration, 0, 1, 0.01f, "0.881936", "0.0015913", 5},
    {"iteration_fine", method::iteration, 0.99f, 1, 1e-6f, "0.881374", "1.19209e-07", 9},
    // the first application of phi already meets the accuracy
    {"iteration_coarse", method::iteration, 0.5f, 1, 10, "1.39938", "1.80596", 1},
    {"newton_0_1", method::newton, 0, 1, 0.01f, "0.881374", "8.9407e-08", 5},
    // lim2 plays no part: the same line as above
    {"newton_other_lim2", method::newton, 0, 0.3f, 0.01f, "0.881374", "8.9407e-08", 5},
    {"newton_reversed", method::newton, 0.9f, 0.1f, 0.01f, "0.881382", "2.47061e-05", 3},
    {"newton_coarse", method::newton, 0, 1, 10, "-0.77017", "-3.6972", 1},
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

// Every stored value is rounded to a float, as on every machine: these
// starts are where a value kept in an x87 register past its rounding (the
// i386 baseline, built without -ffloat-store) changes a step by an ulp.
TEST(equation, rounds_every_stored_value_to_a_float)
{
    struct step {
        float (*f)(float);
        std::uint32_t from, to;
    };
    for (auto [f, from, to] : {step{phi, 0xc000b849, 0x400fe5e8}, step{newton_step, 0xbfaddcb7, 0x37776ff2},
                               step{newton_step, 0x39ffebfe, 0x3f7ffffe}})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f(std::bit_cast<float>(from))), to) << std::hex << from;
}

// Simple iteration must reach the root from every start that an accepted
// interval can give: e^lim1 - e^(-lim2) - 2 runs from -2 to e - 1/e - 2.
TEST(iteration, converges_from_every_start)
{
    const double root = roots::root_hi;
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

// x - x* for floats, each the double nearest to the exact value (from
// mpmath at 400 bits): the root's float and its neighbours, whose error the
// tables print to the ninth digit, and floats far from it on both sides.
TEST(root, each_float_s_distance_is_rounded_once_to_the_nearest_double)
{
    const std::pair<float, double> cases[] = {
        {0x1.c34366p-1f, -2.749065730310734324979792e-9}, // x*'s float
        {0x1.c34364p-1f, -6.235371050570135932497979e-8},
        {0x1.c34368p-1f, 5.685557904507989067502021e-8},
        {0.0f, -8.813735870195430252326093e-1},
        {1.0f, 1.186264129804569747673907e-1},
        {-2.0f, -2.881373587019543025232609},
        {0x1.4484cp-100f, -8.813735870195430252326093e-1},
        {0x1.5e3214p-49f, -8.813735870195405952623727e-1},
    };
    for (const auto& [x, exact] : cases)
        EXPECT_EQ(off_root(x), exact) << std::hexfloat << x;
    // two errors that nearly cancel, summed without losing their digits
    EXPECT_EQ(off_root(0x1.c34364p-1f, 0x1.c34366p-1f), -6.510277623601209364995958e-8);
    EXPECT_EQ(off_root(0.0f, 0x1.c34366p+0f), -5.498131460621468649959585e-9);
}

// roots::bound against its own formulas worked out exactly (mpmath at 300
// bits, from the same margins): never below them, since it is rounded up,
// and within 1e-12 of them, so that a cancelling evaluation (Newton's
// |x - step(x) - x*| from values near 0.88) shows. The fourth is the bound
// roots-trace prints for 3 0.94888782 0,024607183 8.5e-05.
TEST(bounds, are_their_exact_value_rounded_up)
{
    struct bound_case {
        method m;
        float x, d;
        int n;
        double exact;
    };
    const bound_case cases[] = {
        {method::dichotomy, 0.881373584f, 5.96046448e-08f, 24, 1.0701990387077834312e-7},
        {method::iteration, 0.9f, 1.5f, 1, 1.3665922630442825801},
        {method::iteration, 0.881373584f, 1e-07f, 9, 7.7154142791727765222e-8},
        {method::newton, 0.881373584f, 5.06639481e-06f, 4, 8.941674049193449042e-8},
        {method::newton, 0.881373584f, 0.001f, 3, 4.4341706292618222774e-7},
        {method::newton, 0.881373584f, 1e-09f, 5, 8.9407043151590909916e-8},
        {method::newton, 0.9f, 0.5f, 2, 1.5457978728728590976e-1},
        {method::newton, 0.5f, 0.9f, 2, 1.2587944248455918829},
    };
    for (const auto& c : cases) {
        double b = bound(c.m, c.x, c.d, c.n, true);
        EXPECT_GE(b, c.exact) << c.x << " " << c.d;
        EXPECT_LE(b, c.exact * (1 + 1e-12)) << c.x << " " << c.d;
    }
}

} // namespace
