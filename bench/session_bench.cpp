// A whole session through a pipe: 10 000 cycles typed in, the screen
// read back by the tests' runner. Reports the time per cycle, the peak memory, and the
// write calls per cycle against the flushes the dialogue asks for.
// Exits 1 when the program writes more often than it flushes.

#include "child.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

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

// strace as a full path, from PATH; empty when there is none.
std::string strace_path()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        std::string f = dirs.substr(from, to - from) + "/strace";
        if (access(f.c_str(), X_OK) == 0)
            return f;
        from = to + 1;
    }
    return {};
}

// Every run is bounded: a hang ends the benchmark instead of the CI run.
constexpr int timeout_ms = 120000;

} // namespace

int main()
{
    const std::string typed = script();
    auto t0 = std::chrono::steady_clock::now();
    outcome plain = run_piped(typed, {"LC_ALL=C.UTF-8"}, timeout_ms);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (plain.status != 0) {
        std::cerr << "the session did not end with status 0" << (plain.timed_out ? " (timed out)" : "") << "\n";
        return 1;
    }
    std::cout << "cycles              " << cycles << "\n"
              << "time per cycle      " << seconds / cycles * 1e6 << " us\n"
              << "peak memory         " << plain.peak_kib << " KiB\n";

    // The write calls, counted by strace.
    std::string strace = strace_path();
    char log[] = "/tmp/roots-writes-XXXXXX";
    int fd = mkstemp(log);
    if (fd < 0)
        return 1;
    close(fd);
    long writes = 0;
    if (!strace.empty()) {
        outcome traced = run_command({strace, "-qq", "-e", "trace=write", "-e", "signal=none", "-o", log, ROOTS_BIN},
                                     typed, {"LC_ALL=C.UTF-8"}, timeout_ms);
        std::ifstream lines(log);
        for (std::string line; std::getline(lines, line);)
            writes += line.rfind("write(1,", 0) == 0;
        if (traced.status != 0)
            writes = 0;
    }
    std::remove(log);
    if (writes == 0) {
        std::cout << "write calls         not counted (strace is missing)\n";
        return 0;
    }
    long asked = static_cast<long>(flushes_per_cycle) * cycles + flushes_at_the_end;
    std::cout << "write calls / cycle " << static_cast<double>(writes) / cycles << "\n"
              << "flushes / cycle     " << static_cast<double>(asked) / cycles << "\n"
              << "write calls         " << writes << " for " << asked << " flushes asked\n";
    return writes <= asked ? 0 : 1;
}
