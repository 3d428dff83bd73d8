// The Windows executable under Wine, in a Russian locale: its console
// texts in the OEM code page 866, Windows line ends, and the same numbers
// as the POSIX program for the same session.

#include "child.h"
#include "sets.h"

#include <gtest/gtest.h>

namespace {

outcome run_windows(const std::string& typed)
{
    // Wine sets its prefix up on the first run, which takes a while.
    return run_command({WINE, ROOTS_EXE}, typed,
                       {"WINEPREFIX=" WINEPREFIX_DIR, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
                        "LANG=ru_RU.UTF-8", "HOME=" WINEPREFIX_DIR, "PATH=/usr/bin:/bin"},
                       180000);
}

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
void same_session(const std::string& typed)
{
    auto win = run_windows(typed);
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

TEST(windows, writes_the_title_in_code_page_866)
{
    auto r = run_windows("4\r\n");
    ASSERT_FALSE(r.timed_out);
    const std::string title = "\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0";
    EXPECT_EQ(r.out.substr(0, title.size()), title);
    EXPECT_EQ(r.status, 0);
}

TEST(windows, solves_as_the_posix_program_does_by_each_method)
{
    same_session("1\n0\n1\n0.01\n2\n0\n1\n0.01\n3\n0.9\n0.1\n1e-6\n1\n0.9\n0.1\n1e-6\n4\n");
}

TEST(windows, asks_again_after_wrong_input_and_stops_short_of_an_unreachable_accuracy)
{
    same_session("x\n1\n,5\n0\n1\n0\n3\n0\n1\n-1\n2\n5\n5\n1\n0\n");
}

} // namespace
