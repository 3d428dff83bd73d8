// What roots-trace writes goes into what the user named, as the shell's >
// writes it: a device, a FIFO or standard output gets the bytes, a link's
// target changes, a file keeps its mode and its other names; a regular
// file is replaced whole or not at all, with nothing left beside it, even
// when a signal ends the program. Every target is in a folder of the
// test's own (device nodes too), never the system's.

#include "child.h"
#include "scratch.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const std::vector<std::string> plain_locale = {"LC_ALL=C.UTF-8"};
const std::vector<std::string> run = {"1", "0", "1", "0.01"};

// roots-trace run in the folder dir, after the shell commands before
// (links, modes, a umask), as a user runs it there; through the command
// as (setpriv) when one is given.
outcome trace_in(const std::string& dir, const std::vector<std::string>& args, const std::string& before = ":",
                 const std::vector<std::string>& as = {}, const std::vector<std::string>& env = plain_locale)
{
    std::vector<std::string> argv = {"/bin/sh", "-c", "cd \"$1\" && " + before + " && shift && exec \"$@\"", "sh", dir};
    argv.insert(argv.end(), as.begin(), as.end());
    argv.push_back(ROOTS_TRACE_BIN);
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, "", env, 10000);
}

// An ordinary user: nobody, when the tests run as root.
std::vector<std::string> ordinary()
{
    if (geteuid() != 0)
        return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What an option writes into a new file of its own: the picture every
// other target must get.
std::string picture(const std::string& option, const std::vector<std::string>& args = run)
{
    scratch folder;
    std::vector<std::string> a = {option + "=p.svg"};
    a.insert(a.end(), args.begin(), args.end());
    auto r = trace_in(folder.dir, a);
    EXPECT_EQ(r.status, 0) << r.err;
    return slurp(folder.dir + "/p.svg");
}

// What a folder holds, as ls -l tells it: each name below it, sorted, with
// its kind, its mode and its number of names.
std::string listing(const std::string& dir)
{
    std::vector<std::string> lines;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        char kind = S_ISLNK(st.st_mode) ? 'l' : S_ISDIR(st.st_mode) ? 'd' : S_ISFIFO(st.st_mode) ? 'p'
                    : S_ISCHR(st.st_mode)  ? 'c' : S_ISSOCK(st.st_mode) ? 's' : '-';
        char line[64];
        std::snprintf(line, sizeof line, " %c %03o %lu", kind, static_cast<unsigned>(st.st_mode & 07777),
                      static_cast<unsigned long>(st.st_nlink));
        lines.push_back(e.path().lexically_relative(dir).string() + line);
    }
    std::sort(lines.begin(), lines.end());
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Each regular target, link or folder: what is there before, what is
// named, and what the folder holds after; written is the file that must
// then hold the picture ("" when the program refuses, with said).
struct target_case {
    const char* name;
    const char* before;
    const char* named;
    const char* written;
    const char* after;
    const char* said;
};

void PrintTo(const target_case& c, std::ostream* os)
{
    *os << c.name;
}

const target_case targets[] = {
    {"new_file_under_the_umask", "umask 027", "n.svg", "n.svg", "n.svg - 640 1\n", ""},
    {"mode_0600_kept", "echo old > t.svg && chmod 600 t.svg", "t.svg", "t.svg", "t.svg - 600 1\n", ""},
    {"symlink_s_target_changes", "echo old > t.svg && ln -s t.svg l.svg", "l.svg", "t.svg",
     "l.svg l 777 1\nt.svg - 644 1\n", ""},
    {"symlink_into_another_folder", "mkdir d && echo old > d/t.svg && chmod 640 d/t.svg && ln -s d/t.svg l.svg",
     "l.svg", "d/t.svg", "d d 755 2\nd/t.svg - 640 1\nl.svg l 777 1\n", ""},
    {"dangling_symlink_makes_its_target", "ln -s n.svg l.svg", "l.svg", "n.svg", "l.svg l 777 1\nn.svg - 644 1\n", ""},
    {"hard_link_written_in_place", "echo old > t.svg && ln t.svg h.svg", "h.svg", "t.svg",
     "h.svg - 644 2\nt.svg - 644 2\n", ""},
    // a folder, however it is named, and a folder that is not there
    {"folder", "mkdir d", "d", "", "d d 755 2\n", "не удалось открыть «d»: Is a directory"},
    {"folder_with_a_slash", "mkdir d", "d/", "", "d d 755 2\n", "не удалось открыть «d/»: Is a directory"},
    {"dot", ":", ".", "", "", "не удалось открыть «.»: Is a directory"},
    {"symlink_to_a_folder", "mkdir d && ln -s d l", "l", "", "d d 755 2\nl l 777 1\n",
     "не удалось открыть «l»: Is a directory"},
    {"missing_name_with_a_slash", ":", "n/", "", "", "не удалось открыть «n/»: Is a directory"},
    {"missing_folder", ":", "no/n.svg", "", "", "не удалось создать файл в каталоге «no»: No such file or directory"},
};

class target : public testing::TestWithParam<target_case> {};

TEST_P(target, is_written_as_the_shell_would_write_it)
{
    const auto& c = GetParam();
    scratch folder;
    std::vector<std::string> args = {std::string("--plot=") + c.named};
    args.insert(args.end(), run.begin(), run.end());
    auto r = trace_in(folder.dir, args, std::string("umask 022 && ") + c.before);
    if (*c.said) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("roots-trace: ") + c.said + "\n");
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(folder.dir + "/" + c.written), picture("--plot"));
    }
    EXPECT_EQ(listing(folder.dir), c.after);
}

INSTANTIATE_TEST_SUITE_P(cases, target, testing::ValuesIn(targets), [](const auto& info) { return std::string(info.param.name); });

// A file that > could not write is refused with the system's words and
// left as it was, a folder that takes no new file is named; a file that
// can be written in such a folder is written in place. Run by nobody (as
// root, through setpriv), since root may write them all; and root, for
// whom > writes a read-only file, writes it keeping its mode and owner.
TEST(files, a_file_or_folder_that_the_user_may_not_write_is_refused)
{
    scratch folder;
    const std::string& dir = folder.dir;
    chmod(dir.c_str(), 0755);
    std::string made = "echo old > r.svg && chmod 444 r.svg && mkdir ro && echo old > ro/w.svg && chmod 666 ro/w.svg"
                       " && chmod 555 ro";
    if (geteuid() == 0)
        made += " && chown -R 65534:65534 r.svg ro";
    auto r = trace_in(dir, {"--svg=r.svg", "1", "0", "1", "0.01"}, made, ordinary());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось открыть «r.svg»: Permission denied\n");
    EXPECT_EQ(slurp(dir + "/r.svg"), "old\n");
    r = trace_in(dir, {"--svg=ro/n.svg", "1", "0", "1", "0.01"}, ":", ordinary());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось создать файл в каталоге «ro»: Permission denied\n");
    r = trace_in(dir, {"--svg=ro/w.svg", "1", "0", "1", "0.01"}, ":", ordinary());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir + "/ro/w.svg"), picture("--svg"));
    EXPECT_EQ(listing(dir), "r.svg - 444 1\nro d 555 2\nro/w.svg - 666 1\n");
    if (geteuid() != 0)
        return;
    r = trace_in(dir, {"--svg=r.svg", "1", "0", "1", "0.01"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir + "/r.svg"), picture("--svg"));
    struct stat st {};
    stat((dir + "/r.svg").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

} // namespace
