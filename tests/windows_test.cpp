// The Windows executable under Wine. Redirected, its texts are in code
// page 866 whatever the system's code pages (a Russian and an English
// system), with Windows line ends and the same numbers as the POSIX
// program for the same session. On Wine's console, in a terminal, they
// are shown in the terminal's UTF-8, numbers in their places.

#include "child.h"
#include "scratch.h"
#include "screens.h"
#include "pty.h"
#include "sets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Wine takes the system's code pages from the locale: 1251 and 866 under
// ru_RU, 1252 and 437 under en_US.
const char* const systems[] = {"ru_RU.UTF-8", "en_US.UTF-8"};

std::vector<std::string> wine_env(const std::string& lang)
{
    return {"WINEPREFIX=" WINEPREFIX_DIR, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
            "LANG=" + lang, "HOME=" WINEPREFIX_DIR, "PATH=/usr/bin:/bin", "TERM=xterm"};
}

outcome run_windows(const std::string& typed, const std::string& lang)
{
    // Wine sets its prefix up on the first run, which takes a while.
    return run_command({WINE, ROOTS_EXE}, typed, wine_env(lang), 180000);
}

// Wine's console reads keys from the terminal in raw mode; what is typed
// before it has switched arrives as text, not as key presses.
bool raw(terminal& t)
{
    for (int waited = 0; waited < 30000; waited += 50) {
        if (!(settings(t).c_lflag & ICANON))
            return true;
        settle(t, 50);
    }
    return false;
}

// What the terminal shows as text: Wine's console draws with control
// sequences (the cursor hidden and shown around each write, a move of the
// cursor for a space at the end of a line). The moves become spaces, the
// rest is left out.
std::string plain(const std::string& seen)
{
    std::string out;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == '\x1b' && i + 1 < seen.size() && seen[i + 1] == '[') {
            std::size_t from = i + 2;
            i = from;
            while (i < seen.size() && !(seen[i] >= 0x40 && seen[i] <= 0x7e))
                ++i;
            if (i < seen.size() && seen[i] == 'C')
                out.append(i > from ? std::stoul(seen.substr(from, i - from)) : 1, ' ');
        } else if (seen[i] != '\r') {
            out += seen[i];
        }
    }
    return out;
}

// Waits until the shown text holds `text` after `from`; the position just
// past it, or npos when the time is up.
std::size_t shown(terminal& t, const std::string& text, std::size_t from, int ms = 30000)
{
    for (int waited = 0;; waited += 100) {
        std::size_t at = plain(t.seen).find(text, from);
        if (at != std::string::npos)
            return at + text.size();
        if (waited >= ms)
            return std::string::npos;
        settle(t, 100);
    }
}

class windows : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!have(GetParam()))
            GTEST_SKIP() << GetParam() << " is not generated here (bash .ci/setup --tests)";
    }
};

// What the POSIX program shows for the same session, as the Windows console
// gets it: CP866, CR LF, cut at each pause. The pause's prompt is the
// command interpreter's own, in its own wording, so it is left out.
std::vector<std::string> windows_pieces(const std::string& typed)
{
    std::string posix = run_piped(typed).out;
    const std::string pause = "Нажмите любую клавишу для продолжения...\n";
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = posix.find(pause, from);
        std::string piece = posix.substr(from, at == std::string::npos ? std::string::npos : at - from);
        pieces.push_back(crlf(convert(piece, "CP866")));
        if (at == std::string::npos)
            break;
        from = at + pause.size();
    }
    return pieces;
}

// The Windows output holds the pieces in order, with only the pause's own
// text between them.
void same_session(const std::string& typed, const std::string& lang)
{
    auto win = run_windows(typed, lang);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 0);
    auto pieces = windows_pieces(typed);
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pieces[i].empty())
            continue;
        std::size_t found = win.out.find(pieces[i], at);
        ASSERT_NE(found, std::string::npos) << "piece " << i << " missing:\n" << pieces[i];
        if (i == 0)
            EXPECT_EQ(found, 0u);
        else
            EXPECT_GT(found, at) << "the pause wrote nothing before piece " << i;
        EXPECT_EQ(win.out.substr(at, found - at).find("\r\n\r\n"), std::string::npos)
            << "more than the pause's text before piece " << i;
        at = found + pieces[i].size();
    }
}

TEST_P(windows, writes_the_title_in_code_page_866)
{
    auto r = run_windows("4\r\n", GetParam());
    ASSERT_FALSE(r.timed_out);
    const std::string title = "\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0";
    EXPECT_EQ(r.out.substr(0, title.size()), title);
    EXPECT_EQ(r.status, 0);
}

TEST_P(windows, solves_as_the_posix_program_does_by_each_method)
{
    same_session("1\n0\n1\n0.01\n2\n0\n1\n0.01\n3\n0.9\n0.1\n1e-6\n1\n0.9\n0.1\n1e-6\n4\n", GetParam());
}

TEST_P(windows, asks_again_after_wrong_input_and_stops_short_of_an_unreachable_accuracy)
{
    same_session("x\n1\n,5\n0\n1\n0\n3\n0\n1\n-1\n2\n5\n5\n1\n0\n", GetParam());
}

// On Wine's console the texts go out as UTF-16 and come to the terminal in
// its UTF-8; the numbers written between them keep their places.
TEST_P(windows, shows_the_texts_in_the_terminal_s_character_set_on_a_console)
{
    terminal t = start_command({WINE, ROOTS_EXE}, wine_env(GetParam()));
    std::size_t at = shown(t, "Программа нахождения корней нелинейных уравнений", 0, 180000);
    ASSERT_NE(at, std::string::npos) << t.seen;
    // one answer at a time, as a user types them
    for (auto [question, answer] : {std::pair{"Введите номер метода:", "1\r"}, {"a =", "0\r"}, {"b =", "1\r"},
                                    {"epsil =", "0.01\r"}}) {
        at = shown(t, question, at);
        ASSERT_NE(at, std::string::npos) << question << " not asked:\n" << plain(t.seen);
        ASSERT_TRUE(raw(t)) << "Wine's console never takes the terminal";
        type(t, answer);
    }
    for (const char* piece : {"Аргумент функции = 0.882812", "Функция = 0.00407183", "N = 7"}) {
        at = shown(t, piece, at);
        ASSERT_NE(at, std::string::npos) << piece << " missing or out of its place:\n" << plain(t.seen);
    }
    // the pause, the menu again, the end
    for (auto [text, key] : {std::pair{"...", " "}, {"Введите номер метода:", "4\r"}, {"Программа завершена", ""},
                             {"...", " "}}) {
        at = shown(t, text, at);
        ASSERT_NE(at, std::string::npos) << text << " not shown:\n" << plain(t.seen);
        ASSERT_TRUE(raw(t));
        type(t, key);
    }
    int st = finish(t, 30000);
    close_terminal(t);
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
}

// The console as input and the output redirected (roots.exe > file): the
// file holds the texts from the very first byte, with nothing of a clear
// before the menu or between the cycles. (Windows's cmd writes a form feed
// for cls there; Wine's writes nothing, so cmd here is one that does as
// Windows's.)
TEST_P(windows, clears_nothing_into_a_file_with_the_console_as_input)
{
    scratch folder;
    ASSERT_FALSE(folder.dir.empty());
    const std::string file = folder.dir + "/out.txt";
    terminal t = start_command(
        {"/bin/sh", "-c", "exec \"$0\" \"$1\" --run \"$2\" >\"$3\"", WINE, COMSPEC_EXE, "Z:" ROOTS_EXE, file},
        wine_env(GetParam()));
    auto written = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // the file as it grows, up to `text` (in CP866) after `from`
    auto grown_to = [&](const std::string& text, std::size_t from) {
        for (int waited = 0; waited < 180000; waited += 100) {
            std::size_t at = written().find(convert(text, "CP866"), from);
            if (at != std::string::npos)
                return at;
            settle(t, 100);
        }
        return std::string::npos;
    };
    std::size_t at = grown_to("Введите номер метода: ", 0);
    ASSERT_NE(at, std::string::npos) << written();
    ASSERT_TRUE(raw(t)) << "Wine's console never takes the terminal";
    type(t, "1\r5\r5\r");
    at = grown_to("Ошибка в указании интервала", at);
    ASSERT_NE(at, std::string::npos) << written();
    // the pause is the command interpreter's: its key, then the menu again
    settle(t, 1000);
    type(t, " ");
    at = grown_to("Введите номер метода: ", at);
    ASSERT_NE(at, std::string::npos) << written();
    type(t, "4\r");
    at = grown_to("Программа завершена", at);
    ASSERT_NE(at, std::string::npos) << written();
    settle(t, 1000);
    type(t, " ");
    int st = finish(t, 30000);
    close_terminal(t);
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    std::string out = written();
    const std::string first = crlf(convert(menu_items + ask_choice, "CP866"));
    EXPECT_EQ(out.substr(0, first.size()), first) << convert(out, "UTF-8", "CP866");
    // the second menu after the pause's text, and no clear anywhere
    EXPECT_NE(out.find(first, first.size()), std::string::npos) << convert(out, "UTF-8", "CP866");
    EXPECT_EQ(out.find_first_of("\x0c\x1b"), std::string::npos) << convert(out, "UTF-8", "CP866");
}

// The answers come through a pipe in two parts, the second only once the
// first result is out: no pause takes any of them, and the whole output is
// the POSIX program's in code page 866, the pause's prompt included.
TEST_P(windows, loses_no_piped_input_at_the_pause)
{
    const std::string first = "1\r\n0\r\n1\r\n0.01\r\n";
    const std::string second = "2\r\n0\r\n1\r\n0.01\r\n4\r\n";
    // the second part is written once the first result is in the file
    const std::string script =
        "d=$(mktemp -d) && mkfifo \"$d/in\" && { \"$0\" \"$1\" <\"$d/in\" >\"$d/out\" & "
        "exec 3>\"$d/in\"; printf '" + first + "' >&3; i=0; "
        "until grep -q 'N = 7' \"$d/out\" || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done; sleep 1; "
        "printf '" + second + "' >&3; exec 3>&-; wait $!; echo status $? >&2; cat \"$d/out\"; rm -r \"$d\"; }";
    auto r = run_command({"/bin/sh", "-c", script, WINE, ROOTS_EXE}, "", wine_env(GetParam()), 180000);
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(r.err.find("status 0"), std::string::npos) << r.err;
    std::string posix = run_piped("1\n0\n1\n0.01\n2\n0\n1\n0.01\n4\n").out;
    EXPECT_EQ(r.out, crlf(convert(posix, "CP866")));
}

// A write that fails (a full disk): one line on standard error, in code
// page 866 with the system's words, and status 1.
TEST_P(windows, stops_and_says_why_when_the_output_fails)
{
    auto r = run_command({"/bin/sh", "-c", "\"$0\" \"$1\" >/dev/full; echo status $? >&2", WINE, ROOTS_EXE},
                         "1\r\n0\r\n1\r\n0.01\r\n4\r\n", wine_env(GetParam()), 180000);
    ASSERT_FALSE(r.timed_out);
    const std::string said = convert("roots: ошибка записи: ", "CP866");
    ASSERT_EQ(r.err.substr(0, said.size()), said) << r.err;
    std::size_t end = r.err.find("\r\n");
    ASSERT_NE(end, std::string::npos) << r.err;
    EXPECT_GT(end, said.size()) << "the system's words follow";
    EXPECT_EQ(r.err.substr(end), "\r\nstatus 1\n");
}

// Answers saved in Notepad: "UTF-8 with BOM" reads as without the mark;
// UTF-16 gets one line on standard error and the end of the input.
TEST_P(windows, reads_answers_saved_with_a_byte_order_mark)
{
    same_session("\xEF\xBB\xBF" "1\r\n0\r\n1\r\n0.01\r\n4\r\n", GetParam());
    const std::string utf16("\xFF\xFE" "1\0\r\0\n\0", 8);
    auto r = run_windows(utf16, GetParam());
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, crlf(convert(run_piped(utf16).out, "CP866")));
    EXPECT_EQ(r.err,
              crlf(convert("roots: ввод в UTF-16 не читается: файл должен быть в кодировке консоли или в UTF-8\n", "CP866")));
}

INSTANTIATE_TEST_SUITE_P(systems, windows, testing::ValuesIn(systems),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

// roots-trace.exe in each form of its output, against the POSIX program:
// its texts redirected in code page 866 (the signs 866 lacks, such as the
// dash and ≤, as a hyphen and <=), the CSV in UTF-8, both with Windows line ends; the picture the
// same bytes.
struct trace_form {
    const char* name;
    std::vector<std::string> args;
    bool csv;
};

void PrintTo(const trace_form& f, std::ostream* os)
{
    *os << f.name;
}

const trace_form trace_forms[] = {
    {"passes", {"3", "0", "1", "0"}, false},
    {"compare", {"--compare", "0", "1", "1e-8"}, false},
    {"csv", {"--csv", "--compare", "0", "1", "0,001"}, true},
    {"latex", {"--format=latex", "--errors", "3", "0", "1", "1e-7"}, true},
    {"csv_ru", {"--format=csv-ru", "--table", "0", "1"}, true},
    {"markdown", {"--format=markdown", "--compare", "0.881373584", "1", "0.01"}, true},
    {"help", {"/?"}, false},
};

class windows_trace : public testing::TestWithParam<trace_form> {};

// The double contrast of --compare (17 digits) is the C library's exp and
// log to their last bit, Wine's against glibc's: each number of twelve
// digits or more stands for any (point the decimal sign the form writes).
std::string masked(const std::string& s, char point)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == point))
            ++j;
        if (j == i) {
            out += s[i++];
            continue;
        }
        std::string n = s.substr(i, j - i), digits;
        for (char c : n)
            if (c != point && !(digits.empty() && c == '0'))
                digits += c;
        out += digits.size() >= 12 ? "#" : n;
        i = j;
    }
    return out;
}

TEST_P(windows_trace, writes_what_the_posix_program_writes)
{
    const auto& f = GetParam();
    auto args = f.args;
    args.insert(args.begin(), {WINE, ROOTS_TRACE_EXE});
    auto win = run_command(args, "", wine_env("ru_RU.UTF-8"), 180000);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 0) << win.err;
    auto posix_args = f.args;
    if (posix_args[0] == "/?")
        posix_args[0] = "--help";
    posix_args.insert(posix_args.begin(), ROOTS_TRACE_BIN);
    auto posix = run_command(posix_args, "", {"LC_ALL=C.UTF-8"}, 10000);
    ASSERT_EQ(posix.status, 0);
    std::string want = posix.out;
    if (!f.csv) {
        for (auto [c, plain] : {std::pair{"—", "-"}, {"≤", "<="}, {"−", "-"}, {"≈", "~"}, {"²", "^2"}, {"…", "..."}, {"₀", "0"}})
            for (std::size_t at; (at = want.find(c)) != std::string::npos;)
                want.replace(at, std::string(c).size(), plain);
        want = convert(want, "CP866");
    }
    auto given = [&](const char* a) { return std::find(f.args.begin(), f.args.end(), a) != f.args.end(); };
    if (given("--compare")) {
        char point = given("--format=markdown") || given("--format=latex") || given("--format=csv-ru") ? ',' : '.';
        EXPECT_EQ(masked(win.out, point), masked(crlf(want), point));
    }
    else
        EXPECT_EQ(win.out, crlf(want));
}

INSTANTIATE_TEST_SUITE_P(forms, windows_trace, testing::ValuesIn(trace_forms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(windows_trace, draws_the_same_picture)
{
    scratch folder;
    std::string dir = folder.dir;
    std::string win_svg = dir + "/windows_trace.svg", posix_svg = dir + "/posix_trace.svg";
    auto win = run_command({WINE, ROOTS_TRACE_EXE, "--compare", "--svg=Z:" + win_svg, "0", "1", "1e-7"}, "",
                           wine_env("ru_RU.UTF-8"), 180000);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 0) << win.err;
    auto posix = run_command({ROOTS_TRACE_BIN, "--compare", "--svg=" + posix_svg, "0", "1", "1e-7"}, "",
                             {"LC_ALL=C.UTF-8"}, 10000);
    ASSERT_EQ(posix.status, 0);
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string drawn = read(win_svg);
    EXPECT_NE(drawn.find("</svg>"), std::string::npos);
    EXPECT_EQ(drawn, read(posix_svg));
}

// A file name with Cyrillic letters, as the Windows README shows it: the
// name the user typed, and no temporary file left beside it.
TEST(windows_trace, writes_the_file_named_in_cyrillic)
{
    scratch folder;
    std::string dir = folder.dir;
    auto win = run_command({WINE, ROOTS_TRACE_EXE, "--svg=Z:" + dir + "/график.svg", "1", "0", "1", "0.01"}, "",
                           wine_env("ru_RU.UTF-8"), 180000);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 0) << win.err;
    auto listed = run_command({"/bin/ls", "-A", dir}, "", {"LC_ALL=C.UTF-8"}, 10000);
    EXPECT_EQ(listed.out, "график.svg\n");
}

// A device takes the picture as it is (NUL, as the man page says), and a
// read-only file is refused with the system's words and left as it was
// (Wine, as root, would open it).
TEST(windows_trace, writes_into_nul_and_refuses_a_read_only_file)
{
    auto win = run_command({WINE, ROOTS_TRACE_EXE, "--svg=NUL", "1", "0", "1", "0.01"}, "", wine_env("ru_RU.UTF-8"),
                           180000);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 0) << win.err;
    EXPECT_EQ(win.err, "");
    scratch folder;
    std::string file = folder.dir + "/r.svg";
    std::ofstream(file) << "old\n";
    chmod(file.c_str(), 0444);
    win = run_command({WINE, ROOTS_TRACE_EXE, "--svg=Z:" + file, "1", "0", "1", "0.01"}, "", wine_env("ru_RU.UTF-8"),
                      180000);
    ASSERT_FALSE(win.timed_out);
    EXPECT_EQ(win.status, 1);
    const std::string said = convert("roots-trace: не удалось открыть \"Z:" + file + "\": ", "CP866");
    EXPECT_EQ(win.err.substr(0, said.size()), said) << win.err;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\n");
    auto listed = run_command({"/bin/ls", "-A", folder.dir}, "", {"LC_ALL=C.UTF-8"}, 10000);
    EXPECT_EQ(listed.out, "r.svg\n");
}

// roots-trace.exe checks its writes as roots.exe does.
TEST(windows_trace, stops_and_says_why_when_the_output_fails)
{
    auto r = run_command({"/bin/sh", "-c", "\"$0\" \"$1\" --compare 0 1 0.01 >/dev/full; echo status $? >&2", WINE,
                          ROOTS_TRACE_EXE},
                         "", wine_env("ru_RU.UTF-8"), 180000);
    ASSERT_FALSE(r.timed_out);
    const std::string said = convert("roots-trace: ошибка записи: ", "CP866");
    ASSERT_EQ(r.err.substr(0, said.size()), said) << r.err;
    EXPECT_NE(r.err.find("\nstatus 1\n"), std::string::npos) << r.err;
}

} // namespace
