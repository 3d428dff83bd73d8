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
    // longer than the picture, which must not keep its tail
    {"hard_link_written_in_place", "head -c 200000 /dev/zero | tr '\\0' x > t.svg && ln t.svg h.svg", "h.svg", "t.svg",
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
    chmod((dir + "/ro").c_str(), 0755); // for the scratch folder's removal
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

// A FIFO gets the picture, and stays a FIFO (this test is its reader); a
// socket, which > cannot open, is refused and left; standard output named
// through a link (as /dev/stdout is one) gets the picture before the table.
TEST(files, a_fifo_a_socket_and_standard_output_are_written_into_never_replaced)
{
    scratch folder;
    const std::string& dir = folder.dir;
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto r = trace_in(dir, {"--plot=pipe", "1", "0", "1", "0.01"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string got;
    char chunk[4096];
    for (ssize_t k; (k = read(reader, chunk, sizeof chunk)) > 0;)
        got.append(chunk, static_cast<std::size_t>(k));
    close(reader);
    EXPECT_EQ(got, picture("--plot"));

    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::string sock = dir + "/sock";
    ASSERT_LT(sock.size(), sizeof where.sun_path);
    sock.copy(where.sun_path, sock.size());
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    r = trace_in(dir, {"--svg=sock", "1", "0", "1", "0.01"});
    close(s);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось открыть «sock»: No such device or address\n");

    ASSERT_EQ(symlink("/proc/self/fd/1", (dir + "/out").c_str()), 0);
    r = trace_in(dir, {"--svg=out", "1", "0", "1", "0.01"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string svg = picture("--svg");
    EXPECT_EQ(r.out.substr(0, svg.size()), svg);
    EXPECT_NE(r.out.find("Остановка:", svg.size()), std::string::npos) << r.out;
    // and when standard output appends to a file, after what is there
    r = trace_in(dir, {"--svg=out", "1", "0", "1", "0.01"}, "echo first > o.txt",
                 {"/bin/sh", "-c", "exec \"$@\" >> o.txt", "sh"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string appended = slurp(dir + "/o.txt");
    EXPECT_EQ(appended.substr(0, 6 + svg.size()), "first\n" + svg);
    EXPECT_NE(appended.find("Остановка:", svg.size()), std::string::npos) << appended;
    std::filesystem::remove(dir + "/o.txt");
    EXPECT_EQ(listing(dir), "out l 777 1\npipe p 644 1\nsock s 755 1\n");
}

// Devices of the test's own: null takes the picture, full refuses it with
// the system's words, and both stay devices. Made with mknod as root; as
// another user, /dev/null and /dev/full are bound over files of the
// folder in a mount namespace of the run's own, or, where there is none
// (a chroot, a build's sandbox), linked to from the folder, so that the
// program writes into them through the links and the links stay.
TEST(files, a_device_is_written_into_never_replaced)
{
    scratch folder;
    const std::string& dir = folder.dir;
    std::vector<std::string> as;
    std::string before = ":";
    std::string kept = "full - 644 1\nnull - 644 1\n";
    if (geteuid() == 0) {
        kept = "full c 666 1\nnull c 666 1\n";
        ASSERT_EQ(mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(mknod((dir + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        chmod((dir + "/null").c_str(), 0666);
        chmod((dir + "/full").c_str(), 0666);
    } else if (run_command({"/usr/bin/unshare", "-rm", "/bin/true"}, "", plain_locale, 10000).status == 0) {
        as = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
              "touch null full && mount --bind /dev/null null && mount --bind /dev/full full && exec \"$@\"", "sh"};
    } else {
        ASSERT_EQ(symlink("/dev/null", (dir + "/null").c_str()), 0);
        ASSERT_EQ(symlink("/dev/full", (dir + "/full").c_str()), 0);
        kept = "full l 777 1\nnull l 777 1\n";
    }
    auto r = trace_in(dir, {"--plot=null", "1", "0", "1", "0.01"}, before, as);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = trace_in(dir, {"--plot=full", "1", "0", "1", "0.01"}, before, as);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось записать «full»: No space left on device\n");
    EXPECT_EQ(listing(dir), kept);
}

// A name is the bytes typed, in any locale (here KOI8-R), and a message
// shows it in the locale's set; a name as long as the system takes is
// taken.
TEST(files, a_name_is_the_bytes_typed_as_long_as_the_system_takes)
{
    scratch folder;
    const std::string& dir = folder.dir;
    std::string longest(253, 'x');
    longest.insert(0, "ж"); // 255 bytes, the most a name may have
    auto r = trace_in(dir, {"--svg=" + longest, "1", "0", "1", "0.01"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir + "/" + longest), picture("--svg"));
    std::filesystem::remove(dir + "/" + longest);

    if (!have("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R here (.ci/setup makes it)";
    std::string koi = convert("график.svg", "KOI8-R");
    r = trace_in(dir, {"--svg=" + koi, "1", "0", "1", "0.01"}, ":", {}, {"LC_ALL=ru_RU.KOI8-R"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listing(dir), koi + " - 644 1\n");
    std::string missing = convert("нет", "KOI8-R");
    r = trace_in(dir, {"--svg=" + missing + "/" + koi, "1", "0", "1", "0.01"}, ":", {}, {"LC_ALL=ru_RU.KOI8-R"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, convert("roots-trace: не удалось создать файл в каталоге \"нет\": Нет такого файла или каталога\n",
                             "KOI8-R"));
}

// Two options that name one file, after links, or one option given twice:
// a usage error naming both, and nothing written.
struct twice_case {
    const char* name;
    const char* before;
    std::vector<std::string> options;
    const char* said;
};

void PrintTo(const twice_case& c, std::ostream* os)
{
    *os << c.name;
}

const twice_case twices[] = {
    {"one_new_name_two_ways", ":", {"--svg=x.svg", "--plot=./x.svg"},
     "параметры --svg и --plot указывают на один и тот же файл: «x.svg» и «./x.svg»"},
    {"a_link_and_its_target", "echo old > x.svg && ln -s x.svg l.svg", {"--plot=l.svg", "--svg=x.svg"},
     "параметры --svg и --plot указывают на один и тот же файл: «x.svg» и «l.svg»"},
    {"two_names_of_one_file", "echo old > x.svg && ln x.svg h.svg", {"--svg=x.svg", "--plot=h.svg"},
     "параметры --svg и --plot указывают на один и тот же файл: «x.svg» и «h.svg»"},
    {"one_option_twice", ":", {"--svg=x.svg", "--svg", "y.svg"}, "параметр --svg указан дважды: «x.svg» и «y.svg»"},
};

class twice : public testing::TestWithParam<twice_case> {};

TEST_P(twice, is_a_usage_error_and_writes_nothing)
{
    const auto& c = GetParam();
    scratch folder;
    std::vector<std::string> args = c.options;
    args.insert(args.end(), run.begin(), run.end());
    auto r = trace_in(folder.dir, args, std::string("umask 022 && ") + c.before);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("roots-trace: ") + c.said + "\nПодробнее: roots-trace --help\n");
    EXPECT_EQ(r.out, "");
    std::string left = listing(folder.dir);
    EXPECT_EQ(left.find("y.svg"), std::string::npos) << left;
    if (std::filesystem::exists(folder.dir + "/x.svg")) {
        EXPECT_EQ(slurp(folder.dir + "/x.svg"), "old\n");
    }
}

INSTANTIATE_TEST_SUITE_P(cases, twice, testing::ValuesIn(twices), [](const auto& info) { return std::string(info.param.name); });

// All pictures or none: the second failing as it is written (here a file
// size limit that the first is under) leaves the first target as it was,
// and no temporary beside either.
TEST(files, a_second_picture_that_fails_leaves_the_first_target_as_it_was)
{
    scratch folder;
    const std::string& dir = folder.dir;
    // SIGXFSZ ignored, so that the write fails with EFBIG; 16 blocks of 512
    // bytes take the convergence picture but not the method's
    std::string limit = "trap '' XFSZ && ulimit -f 16";
    auto r = trace_in(dir, {"--svg=alone.svg", "1", "0", "1", "0.01"}, limit);
    ASSERT_EQ(r.status, 0) << "the convergence picture alone must be under the limit: " << r.err;
    std::filesystem::remove(dir + "/alone.svg");
    r = trace_in(dir, {"--svg=c.svg", "--plot=p.svg", "1", "0", "1", "0.01"}, "echo old > c.svg && " + limit);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "roots-trace: не удалось записать «p.svg»: File too large\n");
    EXPECT_EQ(slurp(dir + "/c.svg"), "old\n");
    EXPECT_EQ(listing(dir), "c.svg - 644 1\n");
}

// A signal that ends the program while it writes (here into a FIFO whose
// reader takes nothing, with the other picture's temporary made) removes
// the temporary, and the signal then ends it: the shell sees 128 + n.
class signalled : public testing::TestWithParam<int> {};

TEST_P(signalled, while_writing_leaves_no_temporary)
{
    int sig = GetParam();
    scratch folder;
    const std::string& dir = folder.dir;
    std::string fifo = dir + "/slow";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // a reader that reads nothing, with a pipe smaller than the picture
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    std::ofstream(dir + "/c.svg") << "old\n";
    // a shell without job control starts a job ignoring SIGINT and SIGQUIT:
    // env gives them back
    auto r = run_command({"/bin/sh", "-c",
                          "cd \"$1\" || exit; env --default-signal=INT,QUIT \"$0\" --svg=c.svg --plot=slow 1 0 1 0.01 "
                          ">/dev/null & until [ \"$(ls -A | wc -l)\" -gt 2 ]; do sleep 0.01; done; kill -s $2 $!; "
                          "wait $!; echo status $?",
                          ROOTS_TRACE_BIN, dir, sigabbrev_np(sig)},
                         "", plain_locale, 10000);
    close(reader);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, "status " + std::to_string(128 + sig) + "\n") << r.err;
    EXPECT_EQ(slurp(dir + "/c.svg"), "old\n");
    EXPECT_EQ(listing(dir), "c.svg - 644 1\nslow p 644 1\n");
}

INSTANTIATE_TEST_SUITE_P(signals, signalled, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
