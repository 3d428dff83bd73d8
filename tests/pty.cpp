/*
 * Drives a child process through a pseudo-terminal from the test's side. Each start function opens
 * a master and slave pair, records the slave's settings, forks, and makes the slave the child's
 * controlling terminal before the exec. From then on the terminal struct carries all the state:
 * output gathers in seen whenever a function pumps the master, and callers search it by position.
 * Waits work against a steady-clock deadline and keep pumping, because a child blocked on a full
 * terminal could neither answer nor exit. close_terminal comes last, since settings can be read
 * only while the slave is open.
 */
#include "pty.h"

#include "child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

int left_ms(clock_type::time_point deadline)
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now()).count();
    // Never negative, because poll takes a negative timeout as waiting without limit.
    return ms > 0 ? static_cast<int>(ms) : 0;
}

// Reads what is there within ms; false when nothing came.
bool pump(terminal& t, int ms)
{
    pollfd p = {t.master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return false;
    char chunk[4096];
    ssize_t k = read(t.master, chunk, sizeof chunk);
    if (k <= 0)
        return false;
    t.seen.append(chunk, static_cast<std::size_t>(k));
    return true;
}

[[noreturn]] void exec_program(const std::vector<std::string>& env)
{
    exec_argv({ROOTS_BIN}, env);
}

// A new terminal whose slave side the test keeps open; name is its path.
terminal open_terminal(std::string& name)
{
    terminal t;
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t.master < 0 || grantpt(t.master) || unlockpt(t.master))
        return t;
    name = ptsname(t.master);
    // O_NOCTTY keeps this open from giving the test process a controlling terminal.
    t.slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    winsize ws = {24, 80, 0, 0};
    ioctl(t.slave, TIOCSWINSZ, &ws);
    tcgetattr(t.slave, &t.before);
    return t;
}

// In the child: a new session with the terminal as its controlling one and
// as standard input, output and error.
void take_terminal(const terminal& t, const std::string& name)
{
    // the tests ignore SIGPIPE for their pipes (tests/child); a program on
    // a terminal starts with it as a shell gives it
    signal(SIGPIPE, SIG_DFL);
    // Must precede TIOCSCTTY: only a session leader without a controlling terminal can acquire
    // one.
    setsid();
    int fd = open(name.c_str(), O_RDWR);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2)
        close(fd);
    close(t.master);
    close(t.slave);
}

} // namespace

terminal start_with(const std::vector<std::string>& env, const std::vector<int>& ignored, const char* input,
                    bool nonblocking)
{
    std::string name;
    terminal t = open_terminal(name);
    pid_t pid = fork();
    if (pid == 0) {
        take_terminal(t, name);
        // After take_terminal, which resets SIGPIPE and would undo an ignore asked for here.
        // Ignored signals stay ignored across exec.
        for (int sig : ignored)
            signal(sig, SIG_IGN);
        if (input) {
            int fd = open(input, O_RDONLY);
            dup2(fd, 0);
            close(fd);
        }
        // The flag belongs to the open file description, which dup2 shares, so without an input
        // file standard output and error become non-blocking too. The test's own slave descriptor
        // was opened separately and keeps its mode.
        if (nonblocking)
            fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
        exec_program(env);
    }
    t.pid = pid;
    return t;
}

terminal start(const std::vector<std::string>& env)
{
    return start_with(env, {});
}

terminal start_command(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::string name;
    terminal t = open_terminal(name);
    pid_t pid = fork();
    if (pid == 0) {
        take_terminal(t, name);
        exec_argv(argv, env);
    }
    t.pid = pid;
    return t;
}

terminal start_shell(const std::vector<std::string>& env, bool editing)
{
    std::vector<std::string> all = env;
    all.push_back("PS1=$ ");
    all.push_back("PATH=/usr/bin:/bin");
    std::vector<std::string> argv{"/bin/bash", "--norc", "--noprofile", "-i"};
    // Position 3 puts it before -i, as bash wants its long options ahead of the single-letter
    // ones.
    if (!editing)
        argv.insert(argv.begin() + 3, "--noediting");
    return start_command(argv, all);
}

terminal start_job(const std::vector<std::string>& env)
{
    std::string name;
    terminal t = open_terminal(name);
    int report[2];
    if (pipe(report))
        return t;
    pid_t pid = fork();
    if (pid == 0) {
        take_terminal(t, name);
        close(report[0]);
        pid_t job = fork();
        if (job == 0) {
            // a job of its own, in the foreground, as a shell starts it
            setpgid(0, 0);
            // The new group is still in the background, where tcsetpgrp would raise SIGTTOU and
            // stop the job. The default is restored before the exec, which would otherwise pass
            // the ignore on.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(0, getpid());
            signal(SIGTTOU, SIG_DFL);
            close(report[1]);
            exec_program(env);
        }
        // Set on both sides of the fork, so the group exists whichever process runs first.
        setpgid(job, job);
        ssize_t sent = write(report[1], &job, sizeof job);
        close(report[1]);
        int st = 0;
        // Without WUNTRACED a stopped job does not end this wait; only its exit or death does.
        while (sent == sizeof job && waitpid(job, &st, 0) < 0 && errno == EINTR) {
        }
        // A death by signal becomes 128 plus its number, as in a shell: SIGTERM (15) gives 143.
        _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
    // With this copy open, the read below would never see end of file if the child died before
    // reporting.
    close(report[1]);
    pid_t job = -1;
    if (read(report[0], &job, sizeof job) != sizeof job)
        job = -1;
    close(report[0]);
    t.pid = pid;
    t.job = job;
    return t;
}

bool stopped(const terminal& t)
{
    std::ifstream stat("/proc/" + std::to_string(t.job) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may itself hold spaces or ')', so the last one is
    // sought. In "7 (a) b) T 1" the state is two characters past it.
    std::size_t at = line.rfind(')');
    return at != std::string::npos && at + 2 < line.size() && line[at + 2] == 'T';
}

void type(terminal& t, const std::string& keys)
{
    // a long paste fills the terminal: what the screen received is read
    // meanwhile, and the whole is bounded, as every wait is
    int flags = fcntl(t.master, F_GETFL);
    fcntl(t.master, F_SETFL, flags | O_NONBLOCK);
    auto deadline = clock_type::now() + std::chrono::milliseconds(10000);
    std::size_t done = 0;
    while (done < keys.size() && left_ms(deadline) > 0) {
        ssize_t k = write(t.master, keys.data() + done, keys.size() - done);
        if (k > 0)
            done += static_cast<std::size_t>(k);
        else if (errno == EAGAIN)
            pump(t, 20);
        else if (errno != EINTR)
            break;
    }
    fcntl(t.master, F_SETFL, flags);
}

std::size_t expect(terminal& t, const std::string& text, std::size_t from, int ms)
{
    auto deadline = clock_type::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Searched afresh after every read, so text split between two reads is found, and text
        // already received returns without waiting. A two-byte match at 10 returns 12, ready to be
        // the next from.
        std::size_t at = t.seen.find(text, from);
        if (at != std::string::npos)
            return at + text.size();
        int left = left_ms(deadline);
        if (left == 0)
            return std::string::npos;
        pump(t, left);
    }
}

void settle(terminal& t, int ms)
{
    auto deadline = clock_type::now() + std::chrono::milliseconds(ms);
    while (left_ms(deadline) > 0)
        pump(t, left_ms(deadline));
}

int finish(terminal& t, int ms)
{
    auto deadline = clock_type::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int st = 0;
        pid_t r = waitpid(t.pid, &st, WNOHANG);
        if (r == t.pid) {
            // Once reaped, the number may go to another process; -1 keeps close_terminal from
            // signalling it.
            t.pid = -1;
            pump(t, 0);
            return st;
        }
        if (left_ms(deadline) == 0) {
            kill(t.pid, SIGKILL);
            waitpid(t.pid, &st, 0);
            t.pid = -1;
            return -1;
        }
        pump(t, 20);
    }
}

termios settings(const terminal& t)
{
    termios now{};
    tcgetattr(t.slave, &now);
    return now;
}

bool same(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void close_terminal(terminal& t)
{
    if (t.pid > 0) {
        // In start_job's case pid is only the parent, and killing it would leave the job running.
        if (t.job > 0)
            kill(t.job, SIGKILL);
        kill(t.pid, SIGKILL);
        waitpid(t.pid, nullptr, 0);
        t.pid = -1;
    }
    for (int* fd : {&t.master, &t.slave})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}
