// The texts in the character set of the user's locale, through a pipe.

#include "child.h"
#include "screens.h"
#include "sets.h"

#include <gtest/gtest.h>

namespace {

struct set_case {
    const char* locale;
    const char* charset;
};

void PrintTo(const set_case& c, std::ostream* os)
{
    *os << c.locale;
}

class charset : public ::testing::TestWithParam<set_case> {};

TEST_P(charset, carries_every_text)
{
    const auto& c = GetParam();
    if (!have(c.locale))
        GTEST_SKIP() << "no " << c.locale << " locale here (.ci/setup makes it)";
    auto r = run_piped("1\n0\n1\n0.01\n4\n", {std::string("LC_ALL=") + c.locale});
    EXPECT_EQ(r.out, convert(solved("0.882812", "0.00407183", 7) + menu + farewell, c.charset));
}

INSTANTIATE_TEST_SUITE_P(russian, charset,
                         ::testing::Values(set_case{"ru_RU.UTF-8", "UTF-8"},
                                           set_case{"ru_RU.KOI8-R", "KOI8-R"},
                                           set_case{"ru_RU.CP1251", "CP1251"},
                                           set_case{"ru_RU.CP866", "CP866"}),
                         [](const auto& info) {
                             std::string n = info.param.charset;
                             for (char& ch : n)
                                 if (ch == '-')
                                     ch = '_';
                             return n;
                         });

TEST(charset, puts_a_question_mark_for_a_letter_the_set_lacks)
{
    if (!have("en_US.ISO-8859-1"))
        GTEST_SKIP() << "no en_US.ISO-8859-1 locale here (.ci/setup makes it)";
    auto r = run_piped("4\n", {"LC_ALL=en_US.ISO-8859-1"});
    // every Cyrillic letter (two bytes in UTF-8) becomes one question mark
    std::string seen;
    for (std::size_t i = 0; i < (menu + farewell).size(); ++i) {
        unsigned char ch = static_cast<unsigned char>((menu + farewell)[i]);
        seen += ch < 0x80 ? static_cast<char>(ch) : '?';
        if (ch >= 0x80)
            ++i;
    }
    EXPECT_EQ(r.out, seen);
}

TEST(charset, falls_back_to_utf8_when_the_system_cannot_convert)
{
#ifndef __linux__
    GTEST_SKIP() << "the converters are taken away with LD_PRELOAD, on Linux";
#endif
    // a system without converters: every iconv_open fails
    auto r = run_piped("1\n0\n1\n0.01\n4\n",
                       {"LC_ALL=ru_RU.KOI8-R", std::string("LD_PRELOAD=") + NOICONV,
                        "ASAN_OPTIONS=verify_asan_link_order=0"});
    EXPECT_EQ(r.out, solved("0.882812", "0.00407183", 7) + menu + farewell);
}

} // namespace
