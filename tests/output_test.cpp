// An output that is gone: the program stops at once, says why on standard
// error, and ends with status 1.

#include "child.h"
#include "sets.h"

#include <gtest/gtest.h>

namespace {

struct gone_case {
    const char* name;
    const char* shell;  // run by sh, with the program as $0
    const char* why;
};

void PrintTo(const gone_case& c, std::ostream* os)
{
    *os << c.name;
}

class gone : public ::testing::TestWithParam<gone_case> {};

TEST_P(gone, stops_and_says_why)
{
    const auto& c = GetParam();
    // as long as input comes: the program must not run on without an output
    auto r = run_command({"/bin/sh", "-c", c.shell, ROOTS_BIN}, "", {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"},
                         10000);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, std::string("roots: ошибка записи: ") + c.why + "\nstatus 1\n");
}

INSTANTIATE_TEST_SUITE_P(
    output, gone,
    ::testing::Values(
        gone_case{"disk_full", "yes '1 0 1 0.01' | \"$0\" >/dev/full; echo status $? >&2",
                  "No space left on device"},
        gone_case{"closed", "yes '1 0 1 0.01' | \"$0\" >&-; echo status $? >&2", "Bad file descriptor"},
        gone_case{"pipe_closed_with_sigpipe_ignored",
                  "trap '' PIPE; yes '1 0 1 0.01' 2>/dev/null | { \"$0\"; echo status $? >&2; } | head -c 10 >/dev/null",
                  "Broken pipe"}),
    [](const auto& info) { return std::string(info.param.name); });

// The system's words are in the language of the locale (LC_MESSAGES) and
// in its character set, like the program's own.
struct language_case {
    const char* locale;
    const char* why;
    const char* charset;
};

class in_language : public ::testing::TestWithParam<language_case> {};

TEST_P(in_language, says_why_in_the_locale_s_words)
{
    const auto& c = GetParam();
    if (!have(c.locale))
        GTEST_SKIP() << c.locale << " is not generated here (bash .ci/setup --tests)";
    auto r = run_command({"/bin/sh", "-c", "yes '1 0 1 0.01' | \"$0\" >/dev/full; echo status $? >&2", ROOTS_BIN}, "",
                         {std::string("LANG=") + c.locale, "PATH=/usr/bin:/bin"}, 10000);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, convert(std::string("roots: ошибка записи: ") + c.why + "\n", c.charset) + "status 1\n");
}

INSTANTIATE_TEST_SUITE_P(
    locales, in_language,
    ::testing::Values(language_case{"ru_RU.UTF-8", "На устройстве не осталось свободного места", "UTF-8"},
                      language_case{"ru_RU.KOI8-R", "На устройстве не осталось свободного места", "KOI8-R"},
                      language_case{"en_US.UTF-8", "No space left on device", "UTF-8"}),
    [](const auto& info) { return std::string(info.index == 0 ? "ru_utf8" : info.index == 1 ? "ru_koi8" : "en_utf8"); });

} // namespace
