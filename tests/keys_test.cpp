// Which bytes make one key press.

#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row: the bytes waiting on the terminal and how many of them the first key takes. A trailing
// 4 in a row stands for the next key typed, so it must stay out of the count. The bytes come from
// a C string literal, so a NUL inside one would cut the row short.
struct key_case {
    const char* name;
    std::string bytes;
    bool utf8;
    // Counted in bytes, not characters: e with two combining marks of two bytes each is 5.
    int length;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// key_case. A failure then shows the row's name instead of a dump of the object.
void PrintTo(const key_case& c, std::ostream* os)
{
    *os << c.name;
}

class key : public ::testing::TestWithParam<key_case> {};

TEST_P(key, is_as_long_as_its_bytes)
{
    const auto& c = GetParam();
    // Stands in for the terminal. The wait time is ignored because whatever will arrive is already
    // in the string, and -1 past its end means that no byte came.
    auto peek = [&](int i, int) {
        // Without the cast to unsigned char, a byte such as 0xD0 would turn negative where char is
        // signed, and 0xFF would look like the -1 for no byte.
        return i < static_cast<int>(c.bytes.size()) ? static_cast<unsigned char>(c.bytes[i]) : -1;
    };
    EXPECT_EQ(key_length(peek, c.utf8), c.length);
}

// Cut sequences stop before the line end, which is left for the next key: Esc [ 1 2 and then a
// line end gives 4. Two Escs make a key of 2 unless [ or O follows, as in Esc Esc [ A, which gives
// 4. Literals such as "\xB6" "4" are split because a hex escape would otherwise take the 4 as one
// more digit. The last argument turns row names into test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    keys, key,
    ::testing::Values(key_case{"letter", "k4", true, 1}, key_case{"line_end", "\n4", true, 1},
                      key_case{"up_arrow", "\033[A4", true, 3}, key_case{"f5", "\033[15~4", true, 5},
                      key_case{"f1_ss3", "\033OP4", true, 3}, key_case{"f1_linux_console", "\033[[A4", true, 4},
                      key_case{"alt_x", "\033x4", true, 2}, key_case{"lone_esc", "\033", true, 1},
                      key_case{"esc_then_line_end", "\033\n", true, 1},
                      key_case{"esc_then_enter", "\033\r", true, 1},
                      key_case{"csi_cut_by_a_line_end", "\033[\n4", true, 2},
                      key_case{"csi_parameters_cut_by_a_line_end", "\033[12\n4", true, 4},
                      key_case{"kitty_shift_alt_with_alternate_keys", "\033[1089:1057:99;4u4", true, 17},
                      key_case{"csi_of_many_parameters", "\033[" + std::string(40, '1') + "~4", true, 43},
                      key_case{"russian_letter", "\xD0\xB6" "4", true, 2},
                      key_case{"russian_letter_in_koi8", "\xD6" "4", false, 1},
                      key_case{"three_byte_character", "\xE2\x82\xAC" "4", true, 3},
                      key_case{"four_byte_character", "\xF0\x9F\x98\x80" "4", true, 4},
                      key_case{"highest_character", "\xF4\x8F\xBF\xBF" "4", true, 4},
                      key_case{"lead_byte_then_a_letter", "\xD0\xD0\xB6", true, 1},
                      key_case{"lead_byte_then_an_answer", "\xD0" "4\n", true, 1},
                      key_case{"lead_byte_then_a_line_end", "\xE2\x82\n", true, 2},
                      key_case{"stray_continuation_byte", "\x82\x82", true, 1},
                      key_case{"alt_russian_letter", "\033\xD0\xB6" "4", true, 3},
                      key_case{"alt_russian_letter_in_koi8", "\033\xD6" "4", false, 2},
                      key_case{"alt_backspace", "\033\x7F" "4", true, 2},
                      key_case{"ctrl_alt_a", "\033\x01" "4", true, 2},
                      key_case{"alt_up_as_putty_sends_it", "\033\033[A4", true, 4},
                      key_case{"alt_f1_as_rxvt_sends_it", "\033\033[11~4", true, 6},
                      key_case{"alt_f1_on_the_linux_console", "\033\033[[A4", true, 5},
                      key_case{"alt_esc", "\033\033", true, 2},
                      key_case{"alt_esc_then_a_letter", "\033\033" "4", true, 2},
                      key_case{"alt_esc_then_esc", "\033\033\033[A", true, 2},
                      key_case{"alt_esc_then_a_line_end", "\033\033\n", true, 2},
                      key_case{"ss3_with_a_modifier", "\033O2P4", true, 4},
                      key_case{"esc_then_a_stray_byte", "\033\x82", true, 1},
                      // a letter typed decomposed, with the marks that came with it
                      key_case{"letter_with_a_combining_acute", "e\xCC\x81" "4", true, 3},
                      key_case{"russian_letter_with_a_combining_breve", "\xD0\xB8\xCC\x86" "4", true, 4},
                      key_case{"letter_with_two_marks", "e\xCC\x81\xCC\xA3" "4", true, 5},
                      key_case{"letter_with_an_enclosing_circle", "a\xE2\x83\x9D" "4", true, 4},
                      key_case{"letter_with_a_half_mark", "a\xEF\xB8\xA0" "4", true, 4},
                      key_case{"letter_then_a_sign_that_is_no_mark", "a\xE2\x82\xAC", true, 1},
                      key_case{"letter_then_a_cut_mark", "e\xCC" "4", true, 1},
                      key_case{"letter_and_mark_bytes_in_koi8", "e\xCC\x81", false, 1},
                      key_case{"cut_character_then_a_mark", "\xE2\x82\xCC\x81", true, 2},
                      key_case{"line_end_then_a_mark", "\n\xCC\x81", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
