// roots-trace's speed against a C++ hello world: each run started as a user
// starts it, through pipes, the median of many. A run with every option
// (the errors, a picture of each kind, every format) should take at most
// 1.5 times the hello world; the report says how far each run is from it.
// The files it writes go to a folder in memory where there is one.
// Exits 1 when a run is slower than that.

#include "child.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int runs = 200;
constexpr double limit = 1.5;

double median_ms(const std::vector<std::string>& args)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto from = std::chrono::steady_clock::now();
        auto r = run_command(args, "", {"LC_ALL=C.UTF-8"}, 10000);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
        if (r.status != 0) {
            std::fprintf(stderr, "trace_bench: %s ended with status %d: %s\n", args[0].c_str(), r.status,
                         r.err.c_str());
            std::exit(2);
        }
    }
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[runs / 2];
}

} // namespace

int main()
{
    // The pictures go to memory where the system has a folder there: on a
    // disk, creating and renaming a file costs more than the whole run of
    // a hello world (ext4 here: about 1.5 ms a file), which measures the
    // file system, not roots-trace. ROOTS_BENCH_DIR names another folder.
    const char* given = std::getenv("ROOTS_BENCH_DIR");
    std::string dir = given ? given : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::printf("pictures written to %s\n", dir.c_str());
    double hello = median_ms({HELLO_BIN});
    std::printf("hello world: %.3f ms\n", hello);
    std::fflush(stdout);
    const std::vector<std::vector<std::string>> cases = {
        {ROOTS_TRACE_BIN, "--errors", "--svg=" + dir + "/trace_bench.svg", "--plot=" + dir + "/trace_bench_plot.svg",
         "--format=latex", "3", "0", "1", "0"},
        {ROOTS_TRACE_BIN, "--errors", "--format=csv-ru", "1", "0", "1", "0"},
        {ROOTS_TRACE_BIN, "--compare", "--svg=" + dir + "/trace_bench.svg", "--format=markdown", "0", "1", "1e-8"},
        {ROOTS_TRACE_BIN, "--table", "0", "1"},
    };
    bool slow = false;
    for (const auto& c : cases) {
        double t = median_ms(c);
        std::string line;
        for (std::size_t i = 1; i < c.size(); ++i)
            line += " " + c[i];
        std::printf("roots-trace%s: %.3f ms, %.2f x hello world\n", line.c_str(), t, t / hello);
        slow = slow || t > limit * hello;
    }
    std::remove((dir + "/trace_bench.svg").c_str());
    std::remove((dir + "/trace_bench_plot.svg").c_str());
    return slow ? 1 : 0;
}
