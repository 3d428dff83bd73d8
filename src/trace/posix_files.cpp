#include "trace/files.h"

#include "trace/print.h"
#include "trace/texts.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's message for err, in the language of the locale, turned
// from the locale's character set into UTF-8.
std::string system_words(int err)
{
    std::setlocale(LC_MESSAGES, "");
    return utf8_of_local(std::strerror(err));
}

std::string why(std::string_view text, const std::string& name, int err)
{
    return filled(text, {{"f", shown_name(name)}, {"why", system_words(err)}});
}

// The temporaries made and not yet renamed, which a signal that ends the
// program removes first. Changed only with the signals blocked, so that
// the handler never sees half a change; roots-trace writes two files at
// most.
const char* temps[4];
volatile std::sig_atomic_t made = 0;

constexpr int ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

extern "C" void remove_temps(int sig)
{
    for (std::sig_atomic_t i = 0; i < made; ++i)
        unlink(temps[i]);
    // the handler is reset to the default: the signal, pending until the
    // handler returns, then ends the program as it would have
    raise(sig);
}

// While it lives, the signals that end the program remove the temporaries
// first (those that the program was started ignoring stay ignored).
struct removal_on_signals {
    struct sigaction was[std::size(ending)];
    sigset_t set;
    removal_on_signals()
    {
        sigemptyset(&set);
        struct sigaction sa {};
        sa.sa_handler = remove_temps;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < std::size(ending); ++i) {
            sigaddset(&set, ending[i]);
            sigaddset(&sa.sa_mask, ending[i]);
        }
        for (std::size_t i = 0; i < std::size(ending); ++i) {
            sigaction(ending[i], nullptr, &was[i]);
            if (was[i].sa_handler != SIG_IGN)
                sigaction(ending[i], &sa, nullptr);
        }
    }
    ~removal_on_signals()
    {
        for (std::size_t i = 0; i < std::size(ending); ++i)
            sigaction(ending[i], &was[i], nullptr);
    }
    removal_on_signals(const removal_on_signals&) = delete;
    removal_on_signals& operator=(const removal_on_signals&) = delete;
};

// The signals of ending held off for a change to the list of temporaries.
struct held {
    sigset_t old;
    explicit held(const sigset_t& set) { sigprocmask(SIG_BLOCK, &set, &old); }
    ~held() { sigprocmask(SIG_SETMASK, &old, nullptr); }
    held(const held&) = delete;
    held& operator=(const held&) = delete;
};

void forget(const char* temp)
{
    for (std::sig_atomic_t i = 0; i < made; ++i)
        if (temps[i] == temp) {
            temps[i] = temps[made - 1];
            made = made - 1;
            return;
        }
}

// The name with each link at its end followed, as open() follows it (the
// links among its folders, the rename follows itself); 0, or ELOOP.
int followed(std::string& name)
{
    for (int i = 0; i < 40; ++i) {
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        ssize_t n = readlink(name.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<std::size_t>(n) >= to.size())
            return 0; // let open() say what is wrong
        to.resize(static_cast<std::size_t>(n));
        auto slash = name.rfind('/');
        name = to[0] == '/' || slash == std::string::npos ? to : name.substr(0, slash + 1) + to;
    }
    return ELOOP;
}

// The folder a name is in, as the name says it.
std::string folder_of(const std::string& name)
{
    auto slash = name.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

bool same(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One file on its way: written into fd, which is the target itself, or a
// temporary (temp) that is then renamed to real.
struct plan {
    const output_file* file;
    std::string real;      // the name with its links followed
    std::string temp;      // the temporary's name, or "" when in place
    int fd = -1;
    bool regular = false;  // in place and a regular file: emptied first
    bool existed = false;  // the temporary takes the old file's mode and owner
    struct stat was {};
};

void close_all(std::vector<plan>& plans)
{
    for (auto& p : plans)
        if (p.fd >= 0) {
            close(p.fd);
            p.fd = -1;
        }
}

int write_all(int fd, std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t k = write(fd, bytes.data() + at, bytes.size() - at);
        if (k < 0 && errno != EINTR)
            return errno;
        if (k == 0)
            return ENOSPC;
        if (k > 0)
            at += static_cast<std::size_t>(k);
    }
    return 0;
}

mode_t creation_mask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}

// Opens the file or makes its temporary; "" or why not.
std::string opened(plan& p, const sigset_t& ending_set)
{
    const std::string& name = p.file->name;
    // opened as > opens it, but not emptied yet: a failure after this
    // leaves it as it was
    int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        return why(cannot_open, name, errno);
    // a folder's name that does not exist: > would say it is a folder
    if (fd < 0 && !name.empty() && name.back() == '/')
        return why(cannot_open, name, EISDIR);
    if (fd >= 0) {
        p.fd = fd;
        fstat(fd, &p.was);
        p.existed = true;
        p.regular = S_ISREG(p.was.st_mode);
        // the file that standard output or error goes to (/dev/stdout, or
        // the very name they were sent to) is written through them, as
        // bash writes /dev/stdout: after what is there when they append
        struct stat out;
        for (int std_fd = 1; p.regular && std_fd <= 2; ++std_fd)
            if (fstat(std_fd, &out) == 0 && same(out, p.was)) {
                int d = fcntl(std_fd, F_DUPFD_CLOEXEC, 3);
                if (d < 0)
                    return why(cannot_open, name, errno);
                close(fd);
                p.fd = d;
                p.regular = false;
                return "";
            }
        // replaced only when the new file can be all that the old one was:
        // a regular file with one name, the user's own (or root's to
        // give); any other is written in place
        if (!p.regular || p.was.st_nlink != 1 || (p.was.st_uid != geteuid() && geteuid() != 0))
            return "";
    }
    // the folder to make the temporary in is the link's target's (the
    // links of /proc, which lead nowhere a name can, were opened above)
    p.real = name;
    if (int err = followed(p.real))
        return why(cannot_open, name, err);
    struct stat by_name;
    if (fd >= 0 && !(stat(p.real.c_str(), &by_name) == 0 && same(by_name, p.was)))
        return "";
    auto slash = p.real.rfind('/');
    std::string temp = (slash == std::string::npos ? "" : p.real.substr(0, slash + 1)) + ".roots-trace-XXXXXX";
    held h(ending_set);
    int t = mkstemp(temp.data());
    if (t < 0) {
        int err = errno;
        // a folder the user cannot make a file in: the file it can write
        // is written in place, as > writes it
        if (p.fd >= 0 && (err == EACCES || err == EPERM || err == EROFS))
            return "";
        return filled(cannot_create, {{"d", shown_name(folder_of(p.real))}, {"why", system_words(err)}});
    }
    fcntl(t, F_SETFD, FD_CLOEXEC);
    if (p.fd >= 0)
        close(p.fd);
    p.fd = t;
    p.regular = false;
    p.temp = std::move(temp);
    temps[made] = p.temp.c_str();
    made = made + 1;
    return "";
}

// The temporary takes the mode a new file would have, or the old file's
// mode, owner and group (the owner and group where the user may).
void keep_mode(const plan& p)
{
    static const mode_t mask = creation_mask();
    mode_t mode = p.existed ? p.was.st_mode & 07777 : 0666 & ~mask;
    // mkstemp made it the user's, 0600: changed only where that differs
    struct stat made_as {};
    fstat(p.fd, &made_as);
    if (p.existed && (made_as.st_uid != p.was.st_uid || made_as.st_gid != p.was.st_gid)
        && fchown(p.fd, p.was.st_uid, p.was.st_gid) != 0)
        (void)!fchown(p.fd, static_cast<uid_t>(-1), p.was.st_gid);
    if ((made_as.st_mode & 07777) != mode || (mode & (S_ISUID | S_ISGID)))
        fchmod(p.fd, mode);
}

// Writes a plan's bytes and closes its descriptor: a temporary whole, then
// given the mode it is to have; a target in place from its start, a
// regular one cut to nothing first. The error, or 0.
int put(plan& p)
{
    bool in_place = p.temp.empty();
    int err = in_place && p.regular && ftruncate(p.fd, 0) != 0 ? errno : 0;
    if (!err)
        err = write_all(p.fd, p.file->bytes);
    if (!err && !in_place)
        keep_mode(p);
    if (close(p.fd) != 0 && !err)
        err = errno;
    p.fd = -1;
    return err;
}

} // namespace

std::string write_files(const std::vector<output_file>& files)
{
    if (files.empty())
        return "";
    removal_on_signals guard;
    std::vector<plan> plans;
    plans.reserve(files.size());
    std::string said;
    // what fails before a target is renamed leaves every target as it was
    auto undo = [&](std::string words) {
        close_all(plans);
        held h(guard.set);
        for (auto& p : plans)
            if (!p.temp.empty()) {
                unlink(p.temp.c_str());
                forget(p.temp.c_str());
            }
        return words;
    };
    for (const auto& f : files) {
        plans.push_back({&f, "", "", -1, false, false, {}});
        said = opened(plans.back(), guard.set);
        if (!said.empty())
            return undo(said);
    }
    // the temporaries first, then the targets written in place, then the
    // renames
    for (bool in_place : {false, true})
        for (auto& p : plans)
            if (p.temp.empty() == in_place)
                if (int err = put(p))
                    return undo(why(cannot_write, p.file->name, err));
    for (auto& p : plans) {
        if (p.temp.empty())
            continue;
        int err = 0;
        {
            held h(guard.set);
            if (rename(p.temp.c_str(), p.real.c_str()) != 0) {
                err = errno;
            } else {
                forget(p.temp.c_str());
                p.temp.clear();
            }
        }
        if (err)
            return undo(why(cannot_write, p.file->name, err));
    }
    return "";
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    bool ea = stat(a.c_str(), &sa) == 0, eb = stat(b.c_str(), &sb) == 0;
    if (ea || eb)
        return ea && eb && same(sa, sb);
    // neither exists yet: the same name in the same folder
    std::string ra = a, rb = b;
    followed(ra);
    followed(rb);
    auto last = [](const std::string& n) { return n.substr(n.rfind('/') + 1); };
    if (last(ra) != last(rb))
        return false;
    bool fa = stat(folder_of(ra).c_str(), &sa) == 0, fb = stat(folder_of(rb).c_str(), &sb) == 0;
    return fa && fb ? same(sa, sb) : ra == rb;
}
