// Memory whatever is typed: a 50 MB number at a = , then one that never
// ends (200 MB of 0.000... on one line), each followed by a whole cycle
// that must still solve. Reports the peak memory of each run and of a
// plain session, and fails when the long input costs more than a small
// constant over the plain one or the dialogue does not go on after it.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The most a long input may add to the peak of a plain session.
constexpr long allowed_kib = 1024;

struct run_stats {
    long peak_kib = -1;
    bool solved = false;
};

// Runs the program with head, then `bytes` of the repeated filler, then
// tail typed in; its output is searched for the result line.
run_stats run(const std::string& head, const std::string& filler, std::size_t bytes, const std::string& tail)
{
    int in[2], out[2];
    if (pipe(in) || pipe(out))
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        execl(ROOTS_BIN, ROOTS_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // the screen is read by a child of its own, so that neither pipe stalls
    int found[2];
    if (pipe(found))
        return {};
    pid_t reader = fork();
    if (reader == 0) {
        close(in[1]);
        close(found[0]);
        std::string seen;
        char chunk[4096];
        ssize_t k;
        while ((k = read(out[0], chunk, sizeof chunk)) > 0)
            seen.append(chunk, static_cast<std::size_t>(k));
        char yes = seen.find("N = 7") != std::string::npos ? 'y' : 'n';
        ssize_t w = write(found[1], &yes, 1);
        _exit(w == 1 ? 0 : 1);
    }
    close(out[0]);
    close(found[1]);
    auto send = [&](const char* p, std::size_t n) {
        while (n > 0) {
            ssize_t k = write(in[1], p, n);
            if (k <= 0)
                return;
            p += k;
            n -= static_cast<std::size_t>(k);
        }
    };
    send(head.data(), head.size());
    std::string block;
    while (bytes > 0 && block.size() < (1 << 16))
        block += filler;
    for (std::size_t left = bytes; left > 0;) {
        std::size_t k = left < block.size() ? left : block.size();
        send(block.data(), k);
        left -= k;
    }
    send(tail.data(), tail.size());
    close(in[1]);
    run_stats r;
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    r.peak_kib = ru.ru_maxrss;
    char yes = 'n';
    if (read(found[0], &yes, 1) != 1)
        yes = 'n';
    close(found[0]);
    waitpid(reader, nullptr, 0);
    r.solved = yes == 'y' && WIFEXITED(st) && WEXITSTATUS(st) == 0;
    return r;
}

} // namespace

int main()
{
    const std::string cycle = "1\n0\n1\n0.01\n4\n";
    run_stats plain = run(cycle, "", 0, "");
    // 50 MB of digits: one number far too long, dropped with its line
    // (then a, b, the accuracy and the end are typed as usual)
    const std::string rest = "\n0\n1\n0.01\n4\n";
    run_stats digits = run("1\n", "1234567890", 50u << 20, rest);
    // a number that never ends, as far as anyone waits: 200 MB on one line
    run_stats endless = run("1\n0.", "0", 200u << 20, rest);
    std::cout << "peak memory, plain session        " << plain.peak_kib << " KiB\n"
              << "peak memory, 50 MB number at a    " << digits.peak_kib << " KiB\n"
              << "peak memory, 200 MB of 0.000...   " << endless.peak_kib << " KiB\n";
    bool ok = plain.solved && digits.solved && endless.solved && digits.peak_kib - plain.peak_kib <= allowed_kib &&
              endless.peak_kib - plain.peak_kib <= allowed_kib;
    if (!digits.solved || !endless.solved)
        std::cout << "the dialogue did not go on after the long input\n";
    std::cout << (ok ? "within " : "over ") << allowed_kib << " KiB of the plain session\n";
    return ok ? 0 : 1;
}
