// The program in a real pseudo-terminal: the cleared screen, the pause that
// waits for one key without Enter, and the terminal's settings afterwards.

#include "pty.h"
#include "screens.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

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

class key_press : public on_terminal, public ::testing::WithParamInterface<const char*> {};

// Under the C locale the texts go out in UTF-8, and so keys are read.
TEST_P(key_press, of_several_bytes_counts_once)
{
    t = start({GetParam(), "TERM=xterm"});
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

INSTANTIATE_TEST_SUITE_P(locales, key_press, ::testing::Values("LC_ALL=C.UTF-8", "LC_ALL=C"),
                         [](const auto& info) { return std::string(info.index == 0 ? "C_UTF_8" : "C"); });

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

TEST_F(on_terminal, shows_the_menu_in_koi8_r)
{
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R locale here (.ci/setup makes it)";
    t = start({"LC_ALL=ru_RU.KOI8-R", "TERM=xterm"});
    EXPECT_NE(expect(t, clear + crlf(convert(menu_items + ask_choice, "KOI8-R"))), std::string::npos)
        << t.seen;
}

// A key cut short: what cannot belong to it ends it, and is the answer to
// the next question.
class cut_key : public on_terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(cut_key, leaves_what_follows_for_the_menu)
{
    t = start();
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    settle(t, 100);
    type(t, GetParam());
    at = expect(t, crlf(goodbye) + prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos) << t.seen;
    type(t, "k");
    ends(false, 0);
}

INSTANTIATE_TEST_SUITE_P(keys, cut_key,
                         ::testing::Values("\xD0" "4\n",         // a UTF-8 lead byte, then an answer
                                           "\033[\n4\n",        // Esc [ and a line end
                                           "\033[12\n4\n",      // parameters, no final byte
                                           "\033" "44\n",      // Alt-4 is one key, then the answer
                                           "\033\xD0\xB6" "4\n"));  // Alt with a Russian letter

// A whole session pasted at once runs through: each key typed after an
// answer ends one pause, and the last pause still waits.
TEST_F(on_terminal, runs_a_pasted_session_through)
{
    t = start();
    ASSERT_NE(expect(t, crlf(ask_choice)), std::string::npos);
    type(t, "1\n0\n1\n0.01\nk2\n0\n1\n0.01\nk3\n0\n1\n0.01\nk4\n");
    std::size_t at = 0;
    for (const char* n : {"N = 7", "N = 5", "N = 5"}) {
        at = expect(t, n, at);
        ASSERT_NE(at, std::string::npos) << n << " missing:\n" << t.seen;
    }
    at = expect(t, crlf(goodbye) + prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos) << t.seen;
    settle(t, 300);
    EXPECT_EQ(waitpid(t.pid, nullptr, WNOHANG), 0) << "the farewell pause waits for its key";
    type(t, "k");
    ends(false, 0);
}

// Every signal that would end the program at the pause gives the terminal
// its settings back first.
class signalled : public on_terminal, public ::testing::WithParamInterface<int> {};

TEST_P(signalled, at_the_pause_leaves_the_terminal_as_it_was)
{
    t = start();
    ASSERT_NE(to_pause(), std::string::npos);
    settle(t, 100);
    kill(t.pid, GetParam());
    ends(true, GetParam());
}

INSTANTIATE_TEST_SUITE_P(signals, signalled,
                         ::testing::Values(SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN,
                                           SIGRTMAX),
                         [](const auto& info) {
                             const char* name = sigabbrev_np(info.param);
                             return name ? std::string(name) : "RT" + std::to_string(info.param);
                         });

// One Ctrl-D at a question is the end of the input, as the end of a
// script is.
class ctrl_d : public on_terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(ctrl_d, at_a_question_ends_at_once)
{
    t = start();
    ASSERT_NE(expect(t, crlf(ask_choice)), std::string::npos);
    type(t, GetParam());
    settle(t, 100);
    type(t, "\x04");
    EXPECT_NE(expect(t, crlf(goodbye)), std::string::npos) << t.seen;
    ends(false, 0);
}

INSTANTIATE_TEST_SUITE_P(questions, ctrl_d, ::testing::Values("", "1\n", "1\n0,5\n1\n"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "menu" : info.index == 1 ? "a" : "epsil");
                         });

// A terminal that another program left non-blocking: the program waits
// for it, to read and to write, and loses nothing.
TEST_F(on_terminal, waits_for_a_non_blocking_terminal)
{
    t = start_with(xterm, {}, nullptr, true);
    ASSERT_NE(expect(t, crlf(ask_choice)), std::string::npos);
    // the screen stopped (Ctrl-S) while cycles are typed: the program's
    // writes find the terminal full until Ctrl-Q
    type(t, "\x13");
    for (int i = 0; i < 40; ++i) {
        type(t, "1\n5\n5\nk");
        usleep(5000);
    }
    type(t, "\x11" "4\n");
    std::size_t at = expect(t, crlf(goodbye) + prompt, 0, 20000);
    ASSERT_NE(at, std::string::npos) << t.seen.substr(t.seen.size() > 2000 ? t.seen.size() - 2000 : 0);
    std::size_t rejected = 0;
    for (std::size_t p = 0; (p = t.seen.find(crlf(bad_interval), p)) != std::string::npos; ++p)
        ++rejected;
    EXPECT_EQ(rejected, 40u);
    type(t, "k");
    ends(false, 0);
}

// Started with signals ignored (nohup, trap ''), the program keeps them
// ignored at the pause too.
TEST_F(on_terminal, keeps_ignored_signals_ignored_at_the_pause)
{
    t = start_with(xterm, {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP});
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    settle(t, 100);
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP})
        kill(t.pid, sig);
    type(t, "\x03\x1a");  // Ctrl-C, Ctrl-Z
    settle(t, 200);
    ASSERT_EQ(waitpid(t.pid, nullptr, WNOHANG), 0) << "still running";
    EXPECT_FALSE(settings(t).c_lflag & ICANON) << "still waiting for its key";
    type(t, "k");
    ASSERT_NE(expect(t, crlf(menu_items + ask_choice), at), std::string::npos) << t.seen;
    type(t, "4\n");
    ASSERT_NE(expect(t, prompt, at), std::string::npos);
    type(t, "k");
    ends(false, 0);
}

// Nothing is cleared where the terminal cannot clear, or where the answers
// come from a file and nobody is there to read the screen.
class no_clear : public on_terminal, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(no_clear, writes_no_escape_sequence)
{
    t = start(GetParam());
    ASSERT_NE(expect(t, crlf(menu_items + ask_choice)), std::string::npos) << t.seen;
    type(t, "1\n0\n1\n0.01\n");
    ASSERT_NE(expect(t, prompt), std::string::npos);
    type(t, "k4\n");
    ASSERT_NE(expect(t, crlf(goodbye) + prompt), std::string::npos);
    type(t, "k");
    ends(false, 0);
    EXPECT_EQ(t.seen.find('\033'), std::string::npos) << t.seen;
}

INSTANTIATE_TEST_SUITE_P(terminals, no_clear,
                         ::testing::Values(std::vector<std::string>{"LC_ALL=C.UTF-8", "TERM=dumb"},
                                           std::vector<std::string>{"LC_ALL=C.UTF-8"},
                                           std::vector<std::string>{"LC_ALL=C.UTF-8", "TERM=no-such-terminal"}),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "dumb" : info.index == 1 ? "unset" : "unknown");
                         });

TEST_F(on_terminal, clears_nothing_when_the_answers_come_from_a_file)
{
    char path[] = "/tmp/roots-answers-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string typed = "1\n0\n1\n0.01\n4\n";
    ASSERT_EQ(write(fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(fd);
    t = start_with(xterm, {}, path);
    int st = finish(t);
    unlink(path);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(t.seen, crlf(solved("0.882812", "0.00407183", 7) + menu + farewell));
}

// Under a real interactive shell: Ctrl-Z at the pause, then the job is
// ended from the shell, and the shell's terminal is as it was before.
struct job_case {
    const char* name;
    const char* command;
    const char* word;  // what bash says of the job's end
};

class shell_job : public on_terminal, public ::testing::WithParamInterface<job_case> {};

// The settings as stty -g prints them, asked at the shell's prompt. The
// quotes keep the echoed command line from matching the marks.
std::string stty(terminal& t, std::size_t& at)
{
    type(t, "echo '=st''ty'; stty -g; echo '=do''ne'\n");
    std::size_t from = expect(t, "=stty\r\n", at);
    if (from == std::string::npos)
        return "";
    std::size_t end = expect(t, "=done", from);
    if (end == std::string::npos)
        return "";
    at = end;
    return t.seen.substr(from, end - from);
}

TEST_P(shell_job, stopped_at_the_pause_ends_from_the_shell)
{
#ifndef __linux__
    GTEST_SKIP() << "bash's job control is what is tested";
#endif
    t = start_shell({"LC_ALL=C.UTF-8", "TERM=dumb"});
    std::size_t at = expect(t, "$ ");
    ASSERT_NE(at, std::string::npos) << t.seen;
    std::string before = stty(t, at);
    ASSERT_NE(before, "");
    type(t, std::string(ROOTS_BIN) + "\n");
    at = expect(t, crlf(ask_choice), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "1\n5\n5\n");
    at = expect(t, prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    for (int i = 0; i < 100 && (settings(t).c_lflag & ICANON); ++i)
        settle(t, 20);
    ASSERT_FALSE(settings(t).c_lflag & ICANON) << "the pause waits for its key";
    type(t, "\x1a");
    at = expect(t, "Stopped", at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    at = expect(t, "$ ", at);
    // one command a line, each given time to act; bash may see a job's end
    // only when it starts another program
    std::string lines = std::string(GetParam().command) + "\n";
    for (std::size_t from = 0, end; (end = lines.find('\n', from)) != std::string::npos; from = end + 1) {
        type(t, lines.substr(from, end - from + 1));
        settle(t, 300);
    }
    std::size_t told = std::string::npos;
    for (int i = 0; i < 20 && told == std::string::npos; ++i) {
        type(t, "/bin/true\n");
        told = expect(t, GetParam().word, at, 300);
    }
    ASSERT_NE(told, std::string::npos) << t.seen;
    at = told;
    at = expect(t, "$ ", at);
    EXPECT_EQ(stty(t, at), before);
    type(t, "exit\n");
    finish(t);
}

INSTANTIATE_TEST_SUITE_P(
    ends, shell_job,
    ::testing::Values(job_case{"kill", "kill %1", "Terminated"}, job_case{"hangup", "kill -HUP %1", "Hangup"},
                      job_case{"bg_then_kill", "bg\nkill %1", "Terminated"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
