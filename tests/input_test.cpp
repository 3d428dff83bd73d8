// Wrong input, the end of the input, and accuracies that single precision
// cannot meet, through the real program and a pipe.

#include "child.h"
#include "screens.h"

#include <gtest/gtest.h>

namespace {

struct typed_case {
    const char* name;
    std::string typed;
    std::string seen;
};

void PrintTo(const typed_case& c, std::ostream* os)
{
    *os << c.name;
}

class transcript : public ::testing::TestWithParam<typed_case> {};

TEST_P(transcript, is_what_the_user_sees)
{
    auto r = run_piped(GetParam().typed);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, GetParam().seen);
    EXPECT_EQ(r.status, 0);
}

std::string name_of(const ::testing::TestParamInfo<typed_case>& info)
{
    return info.param.name;
}

const std::string good_end = ask_epsil + result("0.882812", "0.00407183", 7) + pause_line + menu + farewell;

// A wrong entry at each question, then the right one: the message, the
// same question again, and the values read before kept.
INSTANTIATE_TEST_SUITE_P(
    wrong_entry, transcript,
    ::testing::Values(
        typed_case{"letters_at_the_menu", "abc\n1\n0\n1\n0.01\n4\n",
                   menu_items + ask_choice + not_number + ask_choice + "\n\n" + ask_interval + good_end},
        typed_case{"lone_comma_for_a", "1\n,\n0\n1\n0.01\n4\n",
                   menu + ask_lim1 + not_number + ask_interval + good_end},
        typed_case{"comma_then_a_letter", "1\n0,5x\n1\n0.01\n4\n",
                   // 0,5 is a, and the x left behind is not a right end
                   menu + ask_interval + not_number + ask_lim2 + ask_epsil +
                       result("0.882812", "0.00407183", 6) + pause_line + menu + farewell},
        // a hundred characters is the longest number taken
        typed_case{"longest_number_for_a", "1\n0." + std::string(98, '0') + "\n1\n0.01\n4\n",
                   menu + ask_interval + good_end},
        typed_case{"too_long_for_a", "1\n0." + std::string(99, '0') + " 5\n0\n1\n0.01\n4\n",
                   menu + ask_lim1 + not_number + ask_interval + good_end},
        typed_case{"too_long_for_the_menu", std::string(100, '0') + "1\n1\n0\n1\n0.01\n4\n",
                   menu_items + ask_choice + not_number + ask_choice + "\n\n" + ask_interval + good_end},
        typed_case{"too_large_for_a_float", "1\n0\n1\n1e50\n0.01\n4\n",
                   menu + ask_interval + ask_epsil + not_number + good_end},
        typed_case{"whole_line_dropped", "x y z 7\n4\n",
                   menu_items + ask_choice + not_number + ask_choice + "\n\n" + farewell},
        // a NUL byte is a wrong answer, not the end of the input
        typed_case{"nul_after_a_wrong_answer", std::string("x\n\0\n1\n0\n1\n0.01\n4\n", 17),
                   menu_items + ask_choice + not_number + ask_choice + not_number + ask_choice + "\n\n" + ask_interval +
                       good_end},
        typed_case{"nul_for_a", std::string("1\n\0\n0\n1\n0.01\n4\n", 15),
                   menu + ask_lim1 + not_number + ask_interval + good_end},
        typed_case{"rest_of_a_number_is_kept", "1e\n0\n1\n0.01\n4\n",
                   // 1 is read, and the e left behind is not a left end
                   menu + ask_lim1 + not_number + ask_interval + good_end},
        // CP1251's я first is a letter, not half of UTF-16's mark
        typed_case{"ya_at_the_start", "\xFF\n1\n0\n1\n0.01\n4\n",
                   menu_items + ask_choice + not_number + ask_choice + "\n\n" + ask_interval + good_end},
        typed_case{"byte_order_mark_after_the_start", "1\n\xEF\xBB\xBF" "0\n0\n1\n0.01\n4\n",
                   menu + ask_lim1 + not_number + ask_interval + good_end}),
    name_of);

// The same answers as they may stand in a file written elsewhere: read as
// typed, with nothing shown of the difference.
INSTANTIATE_TEST_SUITE_P(
    written_otherwise, transcript,
    ::testing::Values(
        typed_case{"capital_exponent", "1\n0\n1\n1E-2\n4\n", menu + ask_interval + good_end},
        typed_case{"plus_signs", "+1\n+0\n+1\n+1e-2\n4\n", menu + ask_interval + good_end},
        typed_case{"windows_line_ends", "1\r\n0\r\n1\r\n0.01\r\n4\r\n", menu + ask_interval + good_end},
        // Notepad's "UTF-8 with BOM": the mark at the very start is no answer
        typed_case{"utf8_byte_order_mark", "\xEF\xBB\xBF" "1\n0\n1\n0.01\n4\n", menu + ask_interval + good_end}),
    name_of);

// A UTF-16 file (either byte order) cannot be read: one line on standard
// error says what it must be, and it is the end of the input.
class utf16_input : public ::testing::TestWithParam<std::string> {};

TEST_P(utf16_input, ends_with_one_line_that_says_why)
{
    auto r = run_piped(GetParam() + std::string("1\0\n\0", 4));
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, menu + goodbye);
    EXPECT_EQ(r.err, "roots: ввод в UTF-16 не читается: файл должен быть в кодировке консоли или в UTF-8\n");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(byte_orders, utf16_input, ::testing::Values("\xFF\xFE", "\xFE\xFF"),
                         [](const auto& info) { return std::string(info.index == 0 ? "little_endian" : "big_endian"); });

// The end of the input at each question: the farewell, and no pause.
INSTANTIATE_TEST_SUITE_P(
    end_of_input, transcript,
    ::testing::Values(typed_case{"at_the_menu", "", menu + goodbye},
                      typed_case{"at_a", "1\n", menu + ask_lim1 + "\n\n" + goodbye},
                      typed_case{"at_b", "1\n0\n", menu + ask_interval + "\n\n" + goodbye},
                      typed_case{"at_epsil", "1\n0\n1\n", menu + ask_interval + ask_epsil + "\n\n" + goodbye},
                      typed_case{"after_a_result", "1\n0\n1\n0.01",
                                 solved("0.882812", "0.00407183", 7) + menu + goodbye},
                      typed_case{"after_a_wrong_entry", "1\n0\nq",
                                 menu + ask_interval + not_number + ask_lim2 + "\n\n" + goodbye},
                      typed_case{"after_a_lone_sign", "-", menu + goodbye}),
    name_of);

TEST(end_of_input, with_input_closed_says_goodbye)
{
    auto r = run_closed();
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, menu + goodbye);
    EXPECT_EQ(r.status, 0);
}

// An accuracy finer than single precision: the method stops where no
// further pass helps, prints what it reached and says so.
struct accuracy_case {
    const char* name;
    const char* typed;
    std::string x, fx;
    int n;
    bool note;
};

void PrintTo(const accuracy_case& c, std::ostream* os)
{
    *os << c.name;
}

class accuracy : public ::testing::TestWithParam<accuracy_case> {};

TEST_P(accuracy, stops_with_what_it_reached)
{
    const auto& c = GetParam();
    auto r = run_piped(c.typed, {"LC_ALL=C.UTF-8"}, 5000);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, menu + ask_interval + ask_epsil + result(c.x, c.fx, c.n) +
                         (c.note ? limit_note : "") + pause_line + menu + farewell);
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    beyond_single_precision, accuracy,
    ::testing::Values(
        accuracy_case{"dichotomy_zero", "1\n0\n1\n0\n4\n", "0.881374", "-1.78814e-07", 25, true},
        accuracy_case{"dichotomy_negative", "1\n0\n1\n-1\n4\n", "0.881374", "-1.78814e-07", 25, true},
        accuracy_case{"dichotomy_tiny", "1\n0\n1\n1e-30\n4\n", "0.881374", "-1.78814e-07", 25, true},
        // 24 halvings leave 2^-24, about 5.96e-8: just met
        accuracy_case{"dichotomy_just_met", "1\n0\n1\n6e-8\n4\n", "0.881374", "8.9407e-08", 24, false},
        // an empty interval cannot narrow at all
        accuracy_case{"dichotomy_empty_interval", "1\n0.5\n0.5\n-1\n4\n", "0.5", "-0.957809", 1, true},
        // simple iteration settles on a float whose next value is itself:
        // two equal approximations meet an accuracy of 0 and 1e-30
        accuracy_case{"iteration_zero", "2\n0\n1\n0\n4\n", "0.881374", "8.9407e-08", 12, false},
        accuracy_case{"iteration_tiny", "2\n0\n1\n1e-30\n4\n", "0.881374", "8.9407e-08", 12, false},
        accuracy_case{"iteration_negative", "2\n0\n1\n-1\n4\n", "0.881374", "8.9407e-08", 12, true},
        accuracy_case{"iteration_just_met", "2\n0\n1\n1e-7\n4\n", "0.881374", "8.9407e-08", 11, false},
        // Newton's method from 0 ends in a two-value cycle
        accuracy_case{"newton_zero", "3\n0\n1\n0\n4\n", "0.881374", "8.9407e-08", 7, true},
        accuracy_case{"newton_negative", "3\n0\n1\n-1\n4\n", "0.881374", "8.9407e-08", 7, true},
        accuracy_case{"newton_tiny", "3\n0\n1\n1e-30\n4\n", "0.881374", "8.9407e-08", 7, true},
        accuracy_case{"newton_just_met", "3\n0\n1\n6e-8\n4\n", "0.881374", "-1.78814e-07", 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(accuracy, leaves_the_next_cycle_as_it_was)
{
    auto r = run_piped("3\n0\n1\n0\n1\n0\n1\n0.01\n4\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, menu + ask_interval + ask_epsil + result("0.881374", "8.9407e-08", 7) + limit_note +
                         pause_line + solved("0.882812", "0.00407183", 7) + menu + farewell);
}

// Bracketed paste's markers are dropped from what the questions read, a
// marker cut between two reads too.
TEST(paste_markers, are_no_answer)
{
    auto r = run_command({"/bin/sh", "-c",
                          "{ printf '\033[200~1\\n\033[20'; sleep 0.3; printf '1~\\n0\\n1\\n0.01\\n4\\n'; } | \"$0\"",
                          ROOTS_BIN},
                         "", {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"}, 10000);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, solved("0.882812", "0.00407183", 7) + menu + farewell);
}

} // namespace
