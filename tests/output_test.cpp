// An output that is gone: the program stops at once, says why on standard
// error, and ends with status 1.

#include "child.h"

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

} // namespace
