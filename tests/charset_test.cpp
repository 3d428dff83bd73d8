// The texts in the character set of the user's locale, through a pipe.

#include "child.h"
#include "screens.h"
#include "sets.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

// This test program's own iconv_open: the system's, but while
// no_converters is set, when it plays a system that has no converter at
// all (as the preloaded noiconv does for the program itself).
bool no_converters = false;

extern "C" iconv_t iconv_open(const char* to, const char* from)
{
    if (no_converters) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    using opener = iconv_t (*)(const char*, const char*);
    static const auto system_open = reinterpret_cast<opener>(dlsym(RTLD_NEXT, "iconv_open"));
    return system_open(to, from);
}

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

// Without converters the texts go out in UTF-8 by the program's own
// table, through the routine's buffer a piece at a time: a Russian letter
// (two bytes) that no longer fits waits for the next piece, and nothing is
// written past the buffer, as a guard right after it shows.
TEST(charset, without_converters_writes_nothing_past_the_buffer)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::cout.flush();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        no_converters = true;
        struct {
            char buf[bufsize];
            char guard[16];
        } b;
        std::memset(b.guard, 'g', sizeof b.guard);
        // 49 one-byte letters, then «Жук» in code page 1251
        show((std::string(49, 'a') + "\xC6\xF3\xEA").c_str(), b.buf);
        std::cout.flush();
        _exit(std::string(b.guard, sizeof b.guard) == std::string(sizeof b.guard, 'g') ? 0 : 3);
    }
    close(out[1]);
    std::string shown;
    char chunk[256];
    for (ssize_t k; (k = read(out[0], chunk, sizeof chunk)) > 0;)
        shown.append(chunk, static_cast<std::size_t>(k));
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the guard after the buffer was written over";
    EXPECT_EQ(shown, std::string(49, 'a') + "Жук");
}

} // namespace
