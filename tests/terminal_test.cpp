// The program in a real pseudo-terminal: the cleared screen, the pause that
// waits for one key without Enter, and the terminal's settings afterwards.

#include "pty.h"
#include "screens.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

const std::string clear = "\033[H\033[2J";

const std::string prompt = "Нажмите любую клавишу для продолжения...";

class on_terminal : public ::testing::Test {
protected:
    terminal t;
    void TearDown() override { close_terminal(t); }

    // Answers the menu with a rejected interval and waits for the pause.
    std::size_t to_pause(std::size_t from = 0)
    {
        type(t, "1\n5\n5\n");
        return expect(t, prompt, from);
    }

    // The program ends with the exit status, or by the signal, given, and
    // leaves the terminal as it found it.
    void ends(bool by_signal, int code)
    {
        int st = finish(t);
        if (by_signal) {
            ASSERT_TRUE(WIFSIGNALED(st));
            EXPECT_EQ(WTERMSIG(st), code);
        } else {
            ASSERT_TRUE(WIFEXITED(st));
            EXPECT_EQ(WEXITSTATUS(st), code);
        }
        EXPECT_TRUE(same(settings(t), t.before));
    }
};

TEST_F(on_terminal, clears_the_screen_before_each_menu_and_waits_for_one_key)
{
    t = start();
    EXPECT_NE(expect(t, crlf(menu_items + ask_choice)), std::string::npos);
    EXPECT_EQ(t.seen.rfind(clear, 0), 0u) << "the first menu starts on a cleared screen";

    type(t, "1\n0\n1\n0.01\n");
    std::size_t at = expect(t, crlf(result("0.882812", "0.00407183", 7)) + prompt);
    ASSERT_NE(at, std::string::npos) << t.seen;
    // the line end left after 0.01 does not end the pause: it holds
    settle(t, 300);
    EXPECT_EQ(t.seen.size(), at) << t.seen.substr(at);

    type(t, "x");
    EXPECT_NE(expect(t, "\r\n" + clear + crlf(menu_items + ask_choice), at), std::string::npos);
    // the key is neither echoed nor left for the menu's question
    type(t, "4\n");
    at = expect(t, crlf("4\n\n\n" + goodbye) + prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, " ");
    ends(false, 0);
}

TEST_F(on_terminal, takes_a_key_of_several_bytes_as_one_press)
{
    t = start();
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    type(t, "\033[A");  // up arrow
    at = expect(t, crlf(menu_items + ask_choice), at);
    at = to_pause(at);
    ASSERT_NE(at, std::string::npos);
    type(t, "\033[15~");  // F5
    at = expect(t, crlf(menu_items + ask_choice), at);
    at = to_pause(at);
    ASSERT_NE(at, std::string::npos);
    type(t, "ж");  // one letter, two bytes in UTF-8
    at = expect(t, crlf(menu_items + ask_choice), at);
    ASSERT_NE(at, std::string::npos);
    // nothing of the keys reaches the menu's question
    type(t, "4\n");
    EXPECT_NE(expect(t, crlf("4\n\n\n" + goodbye), at), std::string::npos) << t.seen.substr(at);
    EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos);
}

TEST_F(on_terminal, keeps_what_was_typed_ahead_of_the_pause)
{
    t = start();
    // all at once, echoed as it is typed: x is the key for the pause, and
    // 4 answers the next menu
    type(t, "1\n5\n5\nx4\n");
    EXPECT_NE(expect(t, crlf(bad_interval) + prompt + "\r\n" + clear + crlf(menu_items + ask_choice) +
                            crlf("\n\n" + goodbye)),
              std::string::npos)
        << t.seen;
}

TEST_F(on_terminal, edits_a_typed_number_as_usual)
{
    t = start();
    type(t, "1\x7f" "4\n");  // 1, backspace, 4
    EXPECT_NE(expect(t, crlf(goodbye)), std::string::npos) << t.seen;
}

TEST_F(on_terminal, gives_the_settings_back_after_ctrl_c_at_the_pause)
{
    t = start();
    ASSERT_NE(to_pause(), std::string::npos);
    settle(t, 100);
    EXPECT_FALSE(settings(t).c_lflag & ICANON) << "the pause reads keys, not lines";
    EXPECT_FALSE(settings(t).c_lflag & ECHO);
    type(t, "\x03");
    ends(true, SIGINT);
}

TEST_F(on_terminal, gives_the_settings_back_while_stopped_and_takes_them_again_after_fg)
{
#ifndef __linux__
    GTEST_SKIP() << "the stop is seen through /proc";
#endif
    t = start_job();
    ASSERT_GT(t.job, 0);
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    settle(t, 100);
    type(t, "\x1a");  // Ctrl-Z
    for (int i = 0; i < 100 && !stopped(t); ++i)
        settle(t, 20);
    ASSERT_TRUE(stopped(t));
    EXPECT_TRUE(same(settings(t), t.before)) << "the shell gets the terminal as it was";

    kill(t.job, SIGCONT);  // fg
    for (int i = 0; i < 100 && (settings(t).c_lflag & ICANON); ++i)
        settle(t, 20);
    EXPECT_FALSE(settings(t).c_lflag & ICANON) << "the pause waits for a key again";
    type(t, "k");
    at = expect(t, crlf(menu_items + ask_choice), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "4\n");
    ASSERT_NE(expect(t, prompt, at), std::string::npos);
    type(t, "k");
    ends(false, 0);
}

TEST_F(on_terminal, gives_the_settings_back_after_a_kill_at_the_pause)
{
    t = start();
    ASSERT_NE(to_pause(), std::string::npos);
    settle(t, 100);
    kill(t.pid, SIGTERM);
    ends(true, SIGTERM);
}

TEST_F(on_terminal, shows_the_menu_in_koi8_r)
{
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R locale here (.ci/setup makes it)";
    t = start({"LC_ALL=ru_RU.KOI8-R"});
    EXPECT_NE(expect(t, clear + crlf(convert(menu_items + ask_choice, "KOI8-R"))), std::string::npos)
        << t.seen;
}

} // namespace
