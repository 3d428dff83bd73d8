// The real program driven through a pipe, as a script would type at it:
// each test checks the whole transcript that comes back.

#include "child.h"
#include "screens.h"

#include <gtest/gtest.h>

namespace {

TEST(dialogue, solves_by_dichotomy_and_says_goodbye)
{
    // Halving [0, 1] seven times brings the width to 0.0078125, under 0.01; the seventh midpoint
    // is 0.8828125, shown with six digits as 0.882812.
    auto r = run_piped("1\n0\n1\n0.01\n4\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, solved("0.882812", "0.00407183", 7) + menu + farewell);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(dialogue, runs_one_cycle_of_each_method)
{
    // Each cycle takes four answers: method, two ends, accuracy. The last two give the ends in
    // falling order; for dichotomy the width 0.8 / 2^7 = 0.00625 is the first under 0.01, so N is
    // 7 here too.
    auto r = run_piped("2\n0\n1\n0.01\n3\n0.9\n0.1\n0.01\n1\n0.9\n0.1\n0.01\n4\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, solved("0.881936", "0.0015913", 5) + solved("0.881382", "2.47061e-05", 3) +
                         solved("0.88125", "-0.000349581", 7) + menu + farewell);
    EXPECT_EQ(r.status, 0);
}

// The accepted interval is 0 <= lim1 < 1 and 0 < lim2 <= 1.
struct interval_case {
    const char* typed;
    bool accepted;
};

void PrintTo(const interval_case& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class interval : public ::testing::TestWithParam<interval_case> {};

TEST_P(interval, is_checked_before_the_accuracy)
{
    // One script serves both outcomes: after a refusal 0.5 is read as 0, which is no method, and
    // the program ends without needing the 4.
    auto r = run_piped(std::string("1\n") + GetParam().typed + "\n0.5\n4\n");
    ASSERT_FALSE(r.timed_out);
    if (GetParam().accepted) {
        // Only the start is compared, as the result after it differs from interval to interval.
        EXPECT_EQ(r.out.substr(0, (menu + ask_interval + ask_epsil).size()),
                  menu + ask_interval + ask_epsil);
    } else {
        // the bell, then only the pause: no accuracy prompt, no result
        EXPECT_EQ(r.out, menu + ask_interval + bad_interval + pause_line +
                             // the 0.5 meant for the accuracy is read as the menu number
                             menu + farewell);
    }
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(ends, interval,
                         ::testing::Values(interval_case{"0 1", true}, interval_case{"1 1", false},
                                           interval_case{"-0.1 1", false},
                                           interval_case{"0 0", false},
                                           interval_case{"0.5 1.01", false},
                                           interval_case{"0.9 0.1", true},
                                           interval_case{"0.999 0.001", true}),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores: "-0.1 1"
                             // becomes m0p1_1.
                             for (const char* p = info.param.typed; *p; ++p)
                                 name += *p == ' ' ? '_' : *p == '-' ? 'm' : *p == '.' ? 'p' : *p;
                             return name;
                         });

TEST(dialogue, ends_on_any_number_but_a_method)
{
    // beyond int as well: 2^32 + 1 and -(2^32 - 3) are no 1 and 3
    for (const char* typed : {"4", "0", "5", "-1", "99999999999", "4294967297", "-4294967293", "18446744073709551617"}) {
        // The last number is 2^64 + 1, which would wrap to 1 in 64 bits as well; a method taken by
        // mistake would add its prompts to the transcript.
        auto r = run_piped(std::string(typed) + "\n");
        ASSERT_FALSE(r.timed_out) << typed;
        EXPECT_EQ(r.out, menu + farewell) << typed;
        EXPECT_EQ(r.status, 0) << typed;
    }
}

TEST(dialogue, leaves_the_rest_of_a_number_for_the_next_question)
{
    // 1.5 at the menu is method 1, and .5 is taken as the left end at once;
    // so is 1,5
    for (const char* typed : {"1.5\n1\n0.01\n4\n", "1,5\n1\n0.01\n4\n"}) {
        // The interval is [0.5, 1], half as wide as [0, 1], so 0.8828125 is already the sixth
        // midpoint and N is 6.
        auto r = run_piped(typed);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, solved("0.882812", "0.00407183", 6) + menu + farewell) << typed;
    }
}

// A decimal comma, as Russian writes a fraction, is the decimal point.
struct comma_case {
    const char* comma;
    const char* point;
};

class decimal_comma : public ::testing::TestWithParam<comma_case> {};

TEST_P(decimal_comma, reads_as_the_point_does)
{
    auto with_comma = run_piped(GetParam().comma);
    auto with_point = run_piped(GetParam().point);
    ASSERT_FALSE(with_comma.timed_out || with_point.timed_out);
    EXPECT_EQ(with_comma.out, with_point.out);
    // Equal transcripts would also come from two refusals, so the number error must be absent and
    // a result present.
    EXPECT_EQ(with_point.out.find(not_number), std::string::npos) << with_point.out;
    EXPECT_NE(with_point.out.find("N = "), std::string::npos) << with_point.out;
}

// The comma stands between digits, before them, after them, ahead of an exponent and among answers
// on one line; the case with "-0," also gives an accuracy of zero, which must still reach a
// result.
INSTANTIATE_TEST_SUITE_P(
    answers, decimal_comma,
    ::testing::Values(comma_case{"1\n0,5\n1\n0.01\n4\n", "1\n0.5\n1\n0.01\n4\n"},
                      comma_case{"1\n,5\n1\n0.01\n4\n", "1\n.5\n1\n0.01\n4\n"},
                      comma_case{"2\n0\n0,75\n0,01\n4\n", "2\n0\n0.75\n0.01\n4\n"},
                      comma_case{"3\n0,9\n0,1\n1,5e-3\n4\n", "3\n0.9\n0.1\n1.5e-3\n4\n"},
                      comma_case{"1\n-0,\n1\n0,\n4\n", "1\n-0.\n1\n0.\n4\n"},
                      comma_case{"1 0,25 1 0,001 4\n", "1 0.25 1 0.001 4\n"}));

TEST(dialogue, writes_utf8_under_the_plain_c_locale)
{
    for (const char* env : {"LC_ALL=C", "LC_ALL=POSIX", "LANG="}) {
        // The child gets no other locale variable but LOCPATH, so the runner's own language
        // settings cannot decide the outcome.
        auto r = run_piped("4\n", {env});
        EXPECT_EQ(r.out, menu + farewell) << env;
    }
}

TEST(dialogue, keeps_the_decimal_point_in_a_comma_locale)
{
    // This locale writes fractions with a comma, yet the expected numbers are those of the C.UTF-8
    // run.
    auto r = run_piped("1\n0\n1\n0.01\n4\n", {"LC_ALL=ru_RU.UTF-8"});
    EXPECT_EQ(r.out, solved("0.882812", "0.00407183", 7) + menu + farewell);
}

} // namespace
