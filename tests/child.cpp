/*
 * Starts a program with pipes on its standard streams, feeds its input and gathers what it writes
 * until both outputs close or the deadline passes, then reaps it. The public runners differ only
 * in the program and the input they hand to one shared routine, which forks and lets the child
 * replace itself through exec_argv. Feeding and reading share one poll loop, so that a full pipe
 * on one side cannot hold up the other.
 */
#include "child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

outcome run(const std::vector<std::string>& args, const std::string* typed,
            const std::vector<std::string>& env, int timeout_ms)
{
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err))
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of in[1] as well: while any write end is open, its own
        // input would never come to an end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        if (!typed)
            close(0);
        // the runner ignores SIGPIPE for itself (below); the child gets it as
        // a shell gives it
        signal(SIGPIPE, SIG_DFL);
        exec_argv(args, env);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);

    outcome res;
    std::size_t sent = 0;
    int to = in[1];
    if (!typed || typed->empty()) {
        close(to);
        to = -1;
    } else {
        // Otherwise a write larger than the pipe's room would block here while the child waits for
        // its output to be read.
        fcntl(to, F_SETFL, O_NONBLOCK);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int open_ends = 2;
    while (open_ends > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        // Stops before a negative wait reaches poll, which would take it as no limit at all.
        if (left <= 0) {
            res.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        // A closed stream has descriptor -1, which poll skips; the input comes last, so that a
        // count of 2 leaves it out.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to, POLLOUT, 0}};
        if (poll(fds, to >= 0 ? 3 : 2, static_cast<int>(left)) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[4096];
            ssize_t k = read(fds[i].fd, chunk, sizeof chunk);
            if (k > 0) {
                (i == 0 ? res.out : res.err).append(chunk, static_cast<std::size_t>(k));
            } else {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
                --open_ends;
            }
        }
        if (to >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t k = write(to, typed->data() + sent, typed->size() - sent);
            if (k > 0)
                sent += static_cast<std::size_t>(k);
            // The child no longer reads (EPIPE, as SIGPIPE is ignored): the rest counts as sent,
            // so that the pipe is closed and the output still gathered.
            if (k < 0 && errno != EAGAIN)
                sent = typed->size();
            if (sent == typed->size()) {
                close(to);
                to = -1;
            }
        }
    }
    for (int fd : {to, out[0], err[0]})
        if (fd >= 0)
            close(fd);
    int st = 0;
    rusage ru{};
    if (wait4(pid, &st, 0, &ru) == pid)
        res.peak_kib = ru.ru_maxrss;
    // A child killed by a signal, as at the deadline, keeps the status -1.
    if (WIFEXITED(st))
        res.status = WEXITSTATUS(st);
    return res;
}

} // namespace

const char* roots_bin()
{
    const char* given = std::getenv("ROOTS_BIN");
    return given && *given ? given : ROOTS_BUILT;
}

const char* roots_trace_bin()
{
    const char* given = std::getenv("ROOTS_TRACE_BIN");
    return given && *given ? given : ROOTS_TRACE_BUILT;
}

[[noreturn]] void exec_argv(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    // Declared outside the if, since envp points into it until execve.
    std::string locpath;
    if (const char* given = std::getenv("LOCPATH")) {
        locpath = std::string("LOCPATH=") + given;
        envp.push_back(locpath.data());
    }
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; _exit does not flush the buffers that fork copied from the
    // parent, which would be written twice.
    _exit(127);
}

outcome run_piped(const std::string& typed, const std::vector<std::string>& env, int timeout_ms)
{
    return run({ROOTS_BIN}, &typed, env, timeout_ms);
}

outcome run_closed(const std::vector<std::string>& env, int timeout_ms)
{
    return run({ROOTS_BIN}, nullptr, env, timeout_ms);
}

outcome run_command(const std::vector<std::string>& argv, const std::string& typed,
                    const std::vector<std::string>& env, int timeout_ms)
{
    return run(argv, &typed, env, timeout_ms);
}
