// A whole session through a pipe: 10 000 cycles typed in, the screen sent
// to /dev/null. Reports the time per cycle, the peak memory, and the
// write calls per cycle against the flushes the dialogue asks for.
// Exits 1 when the program writes more often than it flushes.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int cycles = 10000;

// What one solving cycle flushes: the title's three line ends, one for
// each of items 1 to 3, two after item 4, the menu prompt before its read,
// two line ends after it, the prompts of a, b and epsil before their
// reads, three line ends after the result and one after the pause's prompt.
constexpr int flushes_per_cycle = 3 + 1 + 1 + 1 + 2 + 1 + 2 + 3 + 3 + 1;
// The last cycle: the menu as above, then the farewell's three line ends
// and the pause's one.
constexpr int flushes_at_the_end = 3 + 1 + 1 + 1 + 2 + 1 + 2 + 3 + 1;

std::string script()
{
    const char* methods[] = {"1", "2", "3"};
    std::string s;
    for (int i = 0; i < cycles; ++i)
        s += std::string(methods[i % 3]) + "\n0\n1\n0.01\n";
    return s + "4\n";
}

struct run_stats {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
};

// Runs argv with the script on a pipe and the output to /dev/null.
run_stats run(const std::vector<std::string>& args, const std::string& typed)
{
    int in[2];
    if (pipe(in))
        return {};
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[0]);
        close(in[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    std::size_t done = 0;
    while (done < typed.size()) {
        ssize_t k = write(in[1], typed.data() + done, typed.size() - done);
        if (k <= 0)
            break;
        done += static_cast<std::size_t>(k);
    }
    close(in[1]);
    run_stats r;
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peak_kib = ru.ru_maxrss;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace

int main()
{
    const std::string typed = script();
    run_stats plain = run({ROOTS_BIN}, typed);
    if (plain.status != 0) {
        std::cerr << "the session did not end with status 0\n";
        return 1;
    }
    std::cout << "cycles              " << cycles << "\n"
              << "time per cycle      " << plain.seconds / cycles * 1e6 << " us\n"
              << "peak memory         " << plain.peak_kib << " KiB\n";

    // The write calls, counted by strace.
    char log[] = "/tmp/roots-writes-XXXXXX";
    int fd = mkstemp(log);
    if (fd < 0)
        return 1;
    close(fd);
    run_stats traced = run({"strace", "-qq", "-e", "trace=write", "-e", "signal=none", "-o", log, ROOTS_BIN}, typed);
    std::ifstream lines(log);
    long writes = 0;
    for (std::string line; std::getline(lines, line);)
        writes += line.rfind("write(1,", 0) == 0;
    std::remove(log);
    if (traced.status != 0 || writes == 0) {
        std::cout << "write calls         not counted (strace is missing)\n";
        return 0;
    }
    long asked = static_cast<long>(flushes_per_cycle) * cycles + flushes_at_the_end;
    std::cout << "write calls / cycle " << static_cast<double>(writes) / cycles << "\n"
              << "flushes / cycle     " << static_cast<double>(asked) / cycles << "\n"
              << "write calls         " << writes << " for " << asked << " flushes asked\n";
    return writes <= asked ? 0 : 1;
}
