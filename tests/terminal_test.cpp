// The program in a real pseudo-terminal: the cleared screen, the pause that
// waits for one key without Enter, and the terminal's settings afterwards.

#include "child.h"
#include "pty.h"
#include "screens.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string clear = "\033[H\033[2J";

const std::string prompt = "Нажмите любую клавишу для продолжения...";

bool holds(terminal& t);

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

    // The program started as a job of its own and answered to its first
    // pause: the position of the pause's prompt, npos where either failed.
    std::size_t job_at_pause()
    {
        t = start_job();
        return t.job > 0 ? to_pause() : std::string::npos;
    }

    // Whether the job is stopped, or stops within two seconds.
    bool comes_to_a_stop()
    {
        for (int i = 0; i < 100 && !stopped(t); ++i)
            settle(t, 20);
        return stopped(t);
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

    // An interactive bash on the terminal, under TERM term, with or without
    // its line editing (start_shell): the position past its first prompt.
    std::size_t at_shell(const char* term, bool editing = true)
    {
        t = start_shell({"LC_ALL=C.UTF-8", std::string("TERM=") + term}, editing);
        return expect(t, "$ ");
    }

    // Leaves the shell, and waits for it to end.
    void leave_shell()
    {
        type(t, "exit\n");
        finish(t);
    }

    // After the key that ended a pause seen at `at`: the menu comes back
    // (and waits, for idle_ms with nothing typed), 4 ends the program, a
    // key ends its last pause, and it exits with status 0, the terminal as
    // it found it.
    void leaves_from_the_menu(std::size_t at, int idle_ms = 0)
    {
        at = expect(t, crlf(menu_items + ask_choice), at);
        ASSERT_NE(at, std::string::npos) << t.seen;
        settle(t, idle_ms);
        type(t, "4\n");
        ASSERT_NE(expect(t, prompt, at), std::string::npos);
        type(t, "k");
        ends(false, 0);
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
    std::size_t at = 0;
    for (const char* key : {"\033[A",         // up arrow
                            "\033[15~",       // F5
                            "ж",              // one letter, two bytes in UTF-8
                            "e\xCC\x81",       // é typed decomposed: e and a combining acute
                            "и\xCC\x86",       // й the same way
                            "\033\033[A",     // Alt with the up arrow, as PuTTY and rxvt send it
                            "\033\033[11~",   // Alt-F1 the same way
                            "\033OP",         // F1, as xterm sends it (SS3)
                            "\033OA",         // the up arrow in application mode
                            "\033\033OQ",     // Alt-F2 the same way
                            "\033\033",       // Alt-Esc
                            "\033",           // Esc alone, and Alt-[
                            "\033[",
                            // Shift+Alt+С in the kitty keyboard protocol,
                            // with its alternate keys; then with its
                            // release reported, and a release alone first
                            "\033[1089:1057:99;4u",
                            "\033[1089:1057:99;4u\033[1089:1057:99;4:3u",
                            "\033[99;1:3uk"}) {
        at = to_pause(at);
        ASSERT_NE(at, std::string::npos);
        type(t, key);
        at = expect(t, crlf(menu_items + ask_choice), at);
        ASSERT_NE(at, std::string::npos) << t.seen;
    }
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

// Ctrl-Z at the pause gives the terminal back, and fg takes it again; what
// the user changes at the shell's prompt meanwhile (stty intr ^G) is what
// the terminal is left with.
class stopped_at_the_pause : public on_terminal, public ::testing::WithParamInterface<bool> {};

TEST_P(stopped_at_the_pause, gives_the_settings_back_and_takes_them_again_after_fg)
{
#ifndef __linux__
    GTEST_SKIP() << "the stop is seen through /proc";
#endif
    std::size_t at = job_at_pause();
    ASSERT_NE(at, std::string::npos) << t.seen;
    settle(t, 100);
    type(t, "\x1a");  // Ctrl-Z
    ASSERT_TRUE(comes_to_a_stop());
    EXPECT_TRUE(same(settings(t), t.before)) << "the shell gets the terminal as it was";
    if (GetParam()) {
        t.before.c_cc[VINTR] = '\a';
        ASSERT_EQ(tcsetattr(t.slave, TCSANOW, &t.before), 0);
    }

    kill(t.job, SIGCONT);  // fg
    for (int i = 0; i < 100 && (settings(t).c_lflag & ICANON); ++i)
        settle(t, 20);
    EXPECT_FALSE(settings(t).c_lflag & ICANON) << "the pause waits for a key again";
    type(t, "k");
    leaves_from_the_menu(at);
}

INSTANTIATE_TEST_SUITE_P(fg, stopped_at_the_pause, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "after_stty" : "as_it_was"); });

TEST_F(on_terminal, shows_the_menu_in_koi8_r)
{
    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R locale here (.ci/setup makes it)";
    t = start({"LC_ALL=ru_RU.KOI8-R", "TERM=xterm"});
    EXPECT_NE(expect(t, clear + crlf(convert(menu_items + ask_choice, "KOI8-R"))), std::string::npos)
        << t.seen;
}

// A terminal sends no UTF-16: the bytes of its mark, typed first, are two
// letters of a one-byte character set, and so not a number.
struct letters_case {
    const char* locale;
    const char* set;
    const char* typed;  // UTF-8
};

void PrintTo(const letters_case& c, std::ostream* os)
{
    *os << c.locale;
}

class mark_letters : public on_terminal, public ::testing::WithParamInterface<letters_case> {};

TEST_P(mark_letters, typed_first_are_no_number)
{
    const auto& c = GetParam();
    if (!have(c.locale))
        GTEST_SKIP() << "no " << c.locale << " locale here (.ci/setup makes it)";
    t = start({std::string("LC_ALL=") + c.locale, "TERM=xterm"});
    std::size_t at = expect(t, convert(ask_choice, c.set));
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, convert(std::string(c.typed) + "\n4\n", c.set));
    EXPECT_NE(expect(t, crlf(convert(not_number + ask_choice + "\n\n" + goodbye, c.set)), at), std::string::npos)
        << t.seen;
    type(t, "k");
    ends(false, 0);
}

INSTANTIATE_TEST_SUITE_P(sets, mark_letters,
                         ::testing::Values(letters_case{"ru_RU.CP1251", "CP1251", "яю"},    // FF FE
                                           letters_case{"ru_RU.KOI8-R", "KOI8-R", "ЧЪ"}),  // FE FF
                         [](const auto& info) { return std::string(info.index == 0 ? "cp1251" : "koi8_r"); });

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

// After a pause the questions are ended by Ctrl-C and SIGTERM as they
// were before it: the pause gives the signals back.
struct question_case {
    const char* name;
    const char* typed;  // after the pause
    std::string asked;
};

void PrintTo(const question_case& c, std::ostream* os)
{
    *os << c.name;
}

class after_a_pause : public on_terminal, public ::testing::WithParamInterface<std::tuple<question_case, int>> {};

TEST_P(after_a_pause, a_signal_at_a_question_ends_the_program)
{
    const auto& [q, sig] = GetParam();
    t = start();
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(holds(t));
    type(t, std::string("k") + q.typed);
    at = expect(t, crlf(q.asked), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    // the question reads its line again
    for (int i = 0; i < 250 && !(settings(t).c_lflag & ICANON); ++i)
        settle(t, 20);
    settle(t, 100);
    if (sig == SIGINT)
        type(t, "\x03");
    else
        kill(t.pid, sig);
    ends(true, sig);
}

INSTANTIATE_TEST_SUITE_P(
    questions, after_a_pause,
    ::testing::Combine(::testing::Values(question_case{"menu", "", menu_items + ask_choice},
                                         question_case{"a", "1\n", ask_lim1},
                                         question_case{"b", "1\n0\n", ask_lim2},
                                         question_case{"epsil", "1\n0\n1\n", ask_epsil}),
                       ::testing::Values(SIGINT, SIGTERM)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + sigabbrev_np(std::get<1>(info.param));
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

// The last: b = 5 ended by the first Ctrl-D, the input by the second; the
// pause after the rejected interval has nobody to wait for.
const char* const ctrl_d_names[] = {"menu", "a", "epsil", "before_a_pause"};

INSTANTIATE_TEST_SUITE_P(questions, ctrl_d, ::testing::Values("", "1\n", "1\n0,5\n1\n", "1\n5\n5\x04"),
                         [](const auto& info) { return std::string(ctrl_d_names[info.index]); });

// A terminal that another program left non-blocking: the program waits
// for it, to read and to write, and loses nothing.
TEST_F(on_terminal, waits_for_a_non_blocking_terminal)
{
    t = start_with(xterm, {}, nullptr, true);
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos);
    // each cycle: the screen stopped (Ctrl-S) at the pause, and its key
    // typed; once the pause has given the settings back, the program's
    // writes find the terminal full until Ctrl-Q
    for (int i = 0; i < 40; ++i) {
        type(t, "1\n5\n5\n");
        at = expect(t, crlf(bad_interval) + prompt, at);
        ASSERT_NE(at, std::string::npos) << "cycle " << i << ":\n" << t.seen.substr(t.seen.size() > 2000 ? t.seen.size() - 2000 : 0);
        ASSERT_TRUE(holds(t)) << "cycle " << i;
        type(t, "\x13" "k");
        for (int k = 0; k < 250 && !(settings(t).c_lflag & ICANON); ++k)
            settle(t, 20);
        ASSERT_TRUE(settings(t).c_lflag & ICANON) << "cycle " << i << ": the key ends the pause";
        type(t, "\x11");
        at = expect(t, "\r\n" + clear + crlf(menu_items + ask_choice), at);
        ASSERT_NE(at, std::string::npos) << "cycle " << i << ":\n" << t.seen.substr(t.seen.size() > 2000 ? t.seen.size() - 2000 : 0);
    }
    type(t, "4\n");
    ASSERT_NE(expect(t, crlf("4\n\n\n" + goodbye) + prompt, at), std::string::npos) << t.seen.substr(at);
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

// Its output into a pipe (roots | cat) at a terminal: the terminal still
// gives the answers and the keys, but nothing is cleared, and no escape
// sequence goes into the pipe.
TEST_F(on_terminal, clears_nothing_into_a_pipe)
{
    t = start_command({"/bin/sh", "-c", "\"$0\" | cat", ROOTS_BIN}, {"LC_ALL=C.UTF-8", "TERM=xterm", "PATH=/usr/bin:/bin"});
    ASSERT_NE(expect(t, crlf(menu_items + ask_choice)), std::string::npos) << t.seen;
    type(t, "1\n0\n1\n0.01\n");
    ASSERT_NE(expect(t, prompt), std::string::npos) << t.seen;
    ASSERT_TRUE(holds(t));
    type(t, "k4\n");
    ASSERT_NE(expect(t, crlf(goodbye) + prompt), std::string::npos) << t.seen;
    type(t, "k");
    ends(false, 0);
    EXPECT_EQ(t.seen.find('\033'), std::string::npos) << t.seen;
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
    std::size_t at = at_shell("dumb");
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
    leave_shell();
}

INSTANTIATE_TEST_SUITE_P(
    ends, shell_job,
    ::testing::Values(job_case{"kill", "kill %1", "Terminated"}, job_case{"hangup", "kill -HUP %1", "Hangup"},
                      job_case{"bg_then_kill", "bg\nkill %1", "Terminated"}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits until the program holds the terminal for its pause (line editing
// off), or the time is up.
bool holds(terminal& t)
{
    for (int i = 0; i < 250 && (settings(t).c_lflag & ICANON); ++i)
        settle(t, 20);
    return !(settings(t).c_lflag & ICANON);
}

// Bash's job control around the pause: bg leaves the shell's settings
// alone, and fg gives the pause its own again.
TEST_F(on_terminal, leaves_the_shell_s_settings_alone_after_bg)
{
#ifndef __linux__
    GTEST_SKIP() << "bash's job control is what is tested";
#endif
    // without line editing, so that stty shows what the program left
    std::size_t at = at_shell("dumb", false);
    ASSERT_NE(at, std::string::npos) << t.seen;
    std::string before = stty(t, at);
    ASSERT_NE(before, "");
    type(t, std::string(ROOTS_BIN) + "\n");
    at = expect(t, crlf(ask_choice), at);
    type(t, "1\n5\n5\n");
    at = expect(t, prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    ASSERT_TRUE(holds(t));
    type(t, "\x1a");
    at = expect(t, "Stopped", at);
    at = expect(t, "$ ", at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "bg; echo \"=pid$!=\"\n");
    std::size_t pid_at = expect(t, "\r\n=pid", at);
    ASSERT_NE(pid_at, std::string::npos) << t.seen;
    t.job = std::atoi(t.seen.c_str() + pid_at);
    at = pid_at;
    settle(t, 300);
    // it reads at once, and so stops until it is in front
    EXPECT_TRUE(stopped(t));
    // bash may tell of the job in between
    std::string after_bg = stty(t, at);
    EXPECT_EQ(after_bg.substr(0, after_bg.find('\r')), before.substr(0, before.find('\r')))
        << "the program in the background keeps its hands off the terminal";
    // nor does it put its own back when it goes on there, over what the
    // shell set meanwhile
    type(t, "stty quit ^X\n");
    settle(t, 100);
    std::string changed = stty(t, at);
    type(t, "kill -CONT %1\n");
    settle(t, 300);
    std::string after_cont = stty(t, at);
    EXPECT_EQ(after_cont.substr(0, after_cont.find('\r')), changed.substr(0, changed.find('\r')));
    type(t, "stty quit ^\\\\\n");
    settle(t, 100);
    type(t, "fg\n");
    ASSERT_TRUE(holds(t)) << "in front again, the pause waits for its key";
    type(t, "k");
    at = expect(t, ask_choice, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "4\n");
    at = expect(t, prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "k");
    at = expect(t, "$ ", at);
    EXPECT_EQ(stty(t, at), before);
    leave_shell();
}

// Started in the background, the program writes its menu (the terminal
// lets it) but clears nothing over the shell's lines.
TEST_F(on_terminal, clears_nothing_from_the_background)
{
#ifndef __linux__
    GTEST_SKIP() << "bash's job control is what is tested";
#endif
    std::size_t at = at_shell("xterm");
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, std::string(ROOTS_BIN) + " &\n");
    std::size_t menu_at = expect(t, crlf(ask_choice), at);
    ASSERT_NE(menu_at, std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.substr(at, menu_at - at).find(clear), std::string::npos) << t.seen.substr(at);
    type(t, "kill -9 %1\n");
    settle(t, 200);
    leave_shell();
}

// A stop the program cannot catch (SIGSTOP from outside), with the
// terminal given back by the shell meanwhile: going on, the pause takes
// it again.
TEST_F(on_terminal, takes_the_terminal_back_after_sigstop)
{
#ifndef __linux__
    GTEST_SKIP() << "the stop is seen through /proc";
#endif
    std::size_t at = job_at_pause();
    ASSERT_NE(at, std::string::npos) << t.seen;
    ASSERT_TRUE(holds(t));
    kill(t.job, SIGSTOP);
    ASSERT_TRUE(comes_to_a_stop());
    tcsetattr(t.slave, TCSANOW, &t.before);
    kill(t.job, SIGCONT);
    EXPECT_TRUE(holds(t)) << "the pause waits for a key again";
    type(t, "k");
    leaves_from_the_menu(at);
}

// Started outside job control (its process group orphaned, as by
// setsid), the program is not stopped by Ctrl-Z: the pause goes on
// waiting with line editing off.
TEST_F(on_terminal, keeps_waiting_after_ctrl_z_that_cannot_stop_it)
{
    t = start();
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(holds(t));
    type(t, "\x1a");
    settle(t, 200);
    ASSERT_EQ(waitpid(t.pid, nullptr, WNOHANG), 0) << "still running";
    EXPECT_FALSE(settings(t).c_lflag & (ICANON | ECHO)) << "still waiting for its key";
    type(t, "k");
    leaves_from_the_menu(at);
}

// A flood of one stop or continue signal over a few hundred pauses: no
// signal, wherever it comes, leaves a question without line editing and
// echo, nor the terminal changed at the end.
class flooded : public on_terminal, public ::testing::WithParamInterface<int> {};

TEST_P(flooded, leaves_every_question_as_the_terminal_was)
{
    t = start_job();
    ASSERT_GT(t.job, 0);
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos);
    const int sig = GetParam();
    const pid_t job = t.job;
    std::atomic<bool> done{false};
    std::thread flood([&] {
        while (!done) {
            kill(job, sig);
            if (sig != SIGCONT)
                kill(job, SIGCONT);
            usleep(200);
        }
    });
    int cycle = 0;
    for (; cycle < 500; ++cycle) {
        if (!same(settings(t), t.before))
            break;
        type(t, "1\n5\n5\n");
        at = expect(t, prompt, at);
        if (at == std::string::npos)
            break;
        type(t, "k");
        at = expect(t, crlf(ask_choice), at);
        if (at == std::string::npos)
            break;
    }
    done = true;
    flood.join();
    // a stop the program took from the flood may come after its last
    // SIGCONT
    for (int i = 0; i < 10; ++i) {
        kill(job, SIGCONT);
        settle(t, 20);
    }
    EXPECT_EQ(cycle, 500) << "the terminal " << (at == std::string::npos ? "stopped answering" : "was changed")
                          << " at cycle " << cycle;
    type(t, "4\n");
    ASSERT_NE(expect(t, crlf(goodbye) + prompt, at), std::string::npos);
    type(t, "k");
    ends(false, 0);
}

INSTANTIATE_TEST_SUITE_P(signals, flooded, ::testing::Values(SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The terminal's end-of-file key at the pause is the end of the input, as
// at the start of a line: the farewell, and status 0. It is the key stty
// sets, not always Ctrl-D.
struct eof_case {
    const char* name;
    cc_t eof;  // the terminal's end-of-file character
    const char* key;
    bool ends;
};

class end_key : public on_terminal, public ::testing::WithParamInterface<eof_case> {};

TEST_P(end_key, at_the_pause)
{
    const auto& c = GetParam();
    t = start();
    termios with = t.before;
    with.c_cc[VEOF] = c.eof;
    tcsetattr(t.slave, TCSANOW, &with);
    t.before = with;
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(holds(t));
    type(t, c.key);
    if (c.ends) {
        EXPECT_NE(expect(t, crlf(menu_items + ask_choice + "\n\n" + goodbye), at), std::string::npos) << t.seen;
        ends(false, 0);
        return;
    }
    leaves_from_the_menu(at);
}

INSTANTIATE_TEST_SUITE_P(keys, end_key,
                         ::testing::Values(eof_case{"ctrl_d", 0x04, "\x04", true},
                                           eof_case{"ctrl_x_set_as_eof", 0x18, "\x18", true},
                                           eof_case{"ctrl_d_when_eof_is_ctrl_x", 0x18, "\x04", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// script(1) ends its input with the terminal's end-of-file character,
// which reaches the program at the pause.
TEST(under_script, ends_at_the_end_of_its_input)
{
    if (access("/usr/bin/script", X_OK) != 0)
        GTEST_SKIP() << "no script(1) here";
    auto r = run_command({"/usr/bin/script", "-qec", ROOTS_BIN, "/dev/null"}, "1\n0\n1\n0.01\n",
                         {"LC_ALL=C.UTF-8", "TERM=dumb", "PATH=/usr/bin:/bin"}, 10000);
    ASSERT_FALSE(r.timed_out) << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(crlf(result("0.882812", "0.00407183", 7) + pause_line)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(crlf(ask_choice + "\n\n" + goodbye)), std::string::npos) << r.out;
}

// The result lines of a transcript, without the terminal's CRs.
std::string results(const std::string& shown)
{
    std::string out;
    for (std::size_t at = 0; (at = shown.find("Аргумент функции", at)) != std::string::npos;) {
        std::size_t end = shown.find('\n', at);
        for (char c : shown.substr(at, end - at + 1))
            if (c != '\r')
                out += c;
        at = end;
    }
    return out;
}

// A pasted session reaches the program in two pieces, as over ssh or at a
// 4 KiB boundary of a long paste: wherever the cut, it gives the results
// of the same bytes through a pipe, and each key is taken by its pause
// (none reaches a question as a wrong answer). A cut inside the arrow's
// sequence is delivered within the key reader's wait (same_key_ms, 50 ms).
TEST(split_paste, gives_the_results_of_a_pipe_wherever_it_is_cut)
{
    const std::string session = "1\n0\n1\n0.01 \nk\r\n2 \r\n0\n1\n0.01\t\n\033[A\n3\n0\n1\n0.01 \n\n4\nk";
    const std::string piped = results(run_piped(session).out);
    ASSERT_EQ(piped, results(solved("0.882812", "0.00407183", 7) + solved("0.881936", "0.0015913", 5) +
                             solved("0.881374", "8.9407e-08", 5)));
    const std::size_t arrow = session.find('\033');
    for (int delay : {150, 10}) {
        std::vector<std::size_t> cuts;
        for (std::size_t cut = 1; cut < session.size(); ++cut)
            if ((cut > arrow && cut < arrow + 3) == (delay < 50))
                cuts.push_back(cut);
        std::vector<terminal> ts(cuts.size());
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            ts[i] = start();
            ASSERT_NE(expect(ts[i], crlf(ask_choice)), std::string::npos);
        }
        for (std::size_t i = 0; i < cuts.size(); ++i)
            type(ts[i], session.substr(0, cuts[i]));
        usleep(static_cast<useconds_t>(delay) * 1000);
        for (std::size_t i = 0; i < cuts.size(); ++i)
            type(ts[i], session.substr(cuts[i]));
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            terminal& t = ts[i];
            std::string shown = "cut after " + std::to_string(cuts[i]) + " bytes, " + std::to_string(delay) + " ms:\n";
            EXPECT_NE(expect(t, crlf(goodbye) + prompt), std::string::npos) << shown << t.seen;
            int st = finish(t);
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << shown << t.seen;
            EXPECT_EQ(results(t.seen), piped) << shown << t.seen;
            EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos) << shown << t.seen;
            close_terminal(t);
        }
    }
}

// A terminal with bracketed paste on (left so by another program) wraps a
// paste in markers: they are no answer and no key.
class bracketed : public on_terminal, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(bracketed, paste_is_read_without_its_markers)
{
    t = start();
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos);
    for (const auto& piece : GetParam()) {
        type(t, piece);
        settle(t, 100);
    }
    at = expect(t, crlf(result("0.882812", "0.00407183", 7)), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    EXPECT_NE(expect(t, crlf(goodbye) + prompt, at), std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos) << t.seen;
    type(t, "k");
    ends(false, 0);
}

const char* const paste_names[] = {"whole_session", "answers", "key", "end_marker_cut"};

INSTANTIATE_TEST_SUITE_P(
    pastes, bracketed,
    ::testing::Values(std::vector<std::string>{"\033[200~1\n0\n1\n0.01\nk4\n\033[201~"},
                      std::vector<std::string>{"\033[200~1\n0\n1\n0.01\n\033[201~", "k", "\033[200~4\n\033[201~"},
                      std::vector<std::string>{"1\n0\n1\n0.01\n", "\033[200~k\033[201~", "4\n"},
                      // the end marker cut between two reads, the second
                      // after the key reader's wait
                      std::vector<std::string>{"\033[200~1\n0\n1\n0.01\n\033[20", "1~", "k4\n"}),
    [](const auto& info) { return std::string(paste_names[info.index]); });

// What was typed ahead for the program and not read when it ends, by the
// menu or stopped by a failed write, does not go to the shell after it as
// commands.
struct ahead_case {
    const char* name;
    const char* redirect;  // of the program's output
    bool to_the_menu;      // whether the menu comes before the typing
    const char* typed;
};

class typed_ahead : public on_terminal, public ::testing::WithParamInterface<ahead_case> {};

TEST_P(typed_ahead, goes_nowhere_after_the_program)
{
    const auto& c = GetParam();
    std::size_t at = at_shell("dumb");
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, std::string(ROOTS_BIN) + c.redirect + "\n" + (c.to_the_menu ? "" : c.typed));
    if (c.to_the_menu) {
        at = expect(t, crlf(ask_choice), at);
        ASSERT_NE(at, std::string::npos) << t.seen;
        type(t, c.typed);
    }
    at = expect(t, "$ ", at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "echo '=do''ne'\n");
    ASSERT_NE(expect(t, "=done", at), std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find("PASTED"), std::string::npos) << t.seen;
    leave_shell();
}

INSTANTIATE_TEST_SUITE_P(ends, typed_ahead,
                         ::testing::Values(ahead_case{"by_the_menu", "", true, "4\nk\necho 'PAS''TED'\n"},
                                           ahead_case{"on_a_failed_write", " >/dev/full", false,
                                                      "echo 'PAS''TED'\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending in the background (its output gone), the program leaves alone
// what is typed for the shell meanwhile.
TEST_F(on_terminal, leaves_what_is_typed_for_the_shell_when_it_ends_in_the_background)
{
#ifndef __linux__
    GTEST_SKIP() << "bash's job control is what is tested";
#endif
    // without line editing, what is typed waits in the terminal until Enter
    std::size_t at = at_shell("dumb", false);
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(t, "(sleep 0.3; exec " + std::string(ROOTS_BIN) + " >/dev/full) &\n");
    at = expect(t, "$ ", at);
    type(t, "echo 'KE''PT'");
    at = expect(t, "roots: ", at, 3000);
    ASSERT_NE(at, std::string::npos) << t.seen;
    settle(t, 200);
    type(t, "\n");
    EXPECT_NE(expect(t, "\r\nKEPT", at), std::string::npos) << t.seen;
    leave_shell();
}

// A terminal that another program left without line editing hands over
// what is typed as it comes, with no lines to wait for: the key after an
// answer is the next one pressed. Left with VMIN 0 (stty -icanon min 0),
// a read there gives nothing until a key is typed, which is no end of the
// input; left with VMIN 3, an answer of two bytes (4 and Enter) is taken
// without a third.
struct raw_case {
    const char* name;
    cc_t min, time;
};

class without_line_editing : public on_terminal, public ::testing::WithParamInterface<raw_case> {};

TEST_P(without_line_editing, takes_the_next_key)
{
    t = start();
    termios raw = t.before;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = GetParam().min;
    raw.c_cc[VTIME] = GetParam().time;
    tcsetattr(t.slave, TCSANOW, &raw);
    t.before = raw;
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos);
    settle(t, 200);
    type(t, "1\n5\n5 ");
    at = expect(t, prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    settle(t, 500);
    type(t, "k");
    leaves_from_the_menu(at, 500);
}

INSTANTIATE_TEST_SUITE_P(settings, without_line_editing,
                         ::testing::Values(raw_case{"min_1", 1, 0}, raw_case{"min_0", 0, 0},
                                           raw_case{"min_0_time_2", 0, 2}, raw_case{"min_3", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An end-of-file byte typed ahead while a pause had line editing off is
// no end of the input but a key: the terminal did not take it for the end,
// as it would have at the start of a line.
TEST_F(on_terminal, takes_an_end_of_file_byte_typed_ahead_for_a_key)
{
    t = start();
    std::size_t at = to_pause();
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(holds(t));
    type(t, "k1\n5\n5\n\x04");
    at = expect(t, crlf(bad_interval) + prompt + "\r\n" + clear + crlf(menu_items + ask_choice), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    EXPECT_EQ(t.seen.find(crlf(goodbye)), std::string::npos) << t.seen;
    type(t, "4\n");
    ASSERT_NE(expect(t, crlf(goodbye) + prompt, at), std::string::npos) << t.seen;
    type(t, "k");
    ends(false, 0);
}

// Standard input a terminal other than the program's own (roots <
// /dev/pts/N): it has no jobs to keep apart, and the pause takes its one
// key there, and gives that terminal its settings back.
TEST_F(on_terminal, waits_for_one_key_on_a_terminal_that_is_not_its_own)
{
    terminal other;
    other.master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(other.master, 0);
    ASSERT_EQ(grantpt(other.master) || unlockpt(other.master), 0);
    const std::string name = ptsname(other.master);
    other.slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other.slave, 0);
    other.before = settings(other);
    t = start_with(xterm, {}, name.c_str());
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos) << t.seen;
    type(other, "1\n5\n5\n");
    at = expect(t, prompt, at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    for (int i = 0; i < 100 && (settings(other).c_lflag & ICANON); ++i)
        settle(t, 20);
    type(other, "k");
    at = expect(t, crlf(menu_items + ask_choice), at);
    ASSERT_NE(at, std::string::npos) << t.seen;
    EXPECT_TRUE(same(settings(other), other.before));
    type(other, "4\n");
    ASSERT_NE(expect(t, crlf(goodbye) + prompt, at), std::string::npos) << t.seen;
    type(other, "k");
    ends(false, 0);
    EXPECT_TRUE(same(settings(other), other.before));
    close_terminal(other);
}

// A pasted line far longer than the terminal's 4 KiB (an answer with
// thousands of blanks after it) is no end of the input, pasted at the menu
// or at the pause: the results are those of a pipe.
class long_line : public on_terminal, public ::testing::WithParamInterface<bool> {};

TEST_P(long_line, in_a_paste_gives_the_results_of_a_pipe)
{
    const std::string blanks(8000, ' ');
    const std::string piped = results(run_piped("2\n0\n1\n0.001" + blanks + "\n3\n0\n1\n1e-5\n4\n").out);
    ASSERT_EQ(std::count(piped.begin(), piped.end(), '\n'), 2) << piped;
    t = start();
    std::size_t at = expect(t, crlf(ask_choice));
    ASSERT_NE(at, std::string::npos);
    std::string key;
    if (GetParam()) {
        at = to_pause(at);
        ASSERT_NE(at, std::string::npos);
        ASSERT_TRUE(holds(t));
        key = "k";
    }
    // the long line pasted at once; the next answers typed once its result
    // and pause are on the screen, so that what the terminal echoes of them
    // stays out of the result lines
    type(t, key + "2\n0\n1\n0.001" + blanks + "\n");
    for (const char* next : {"k3\n0\n1\n1e-5\n", "k4\n"}) {
        at = expect(t, "\tN = ", at, 10000);
        ASSERT_NE(at, std::string::npos) << t.seen.substr(t.seen.size() > 3000 ? t.seen.size() - 3000 : 0);
        at = expect(t, prompt, at);
        ASSERT_NE(at, std::string::npos) << t.seen.substr(t.seen.size() > 3000 ? t.seen.size() - 3000 : 0);
        ASSERT_TRUE(holds(t));
        type(t, next);
    }
    at = expect(t, crlf(goodbye) + prompt, at, 10000);
    ASSERT_NE(at, std::string::npos) << t.seen.substr(t.seen.size() > 3000 ? t.seen.size() - 3000 : 0);
    EXPECT_EQ(results(t.seen), piped);
    EXPECT_EQ(t.seen.find(crlf(not_number)), std::string::npos);
    settle(t, 300);
    EXPECT_EQ(waitpid(t.pid, nullptr, WNOHANG), 0) << "the farewell pause waits for its key";
    type(t, "k");
    ends(false, 0);
}

INSTANTIATE_TEST_SUITE_P(pasted, long_line, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "at_the_pause" : "at_the_menu"); });

} // namespace
