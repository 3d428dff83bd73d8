// Runs the program's own passes of the three methods for every float
// start a user can give, at a range of accuracies, and checks what they
// reach:
//   - no run reaches the 1000-pass cap;
//   - every run's error against the root stays within the bound proved
//     from its stop test (roots::bound, as roots-trace prints it; the
//     proofs are in proofs.cpp);
//   - dichotomy's worst figures over every interval are as proved, each
//     reached;
//   - the method routines print the result line of their passes, with the
//     note "Погрешность недостижима в одинарной точности" exactly when the
//     stop test was not met (checked through their real output on a sample
//     of the cases with an interval).
// Any violation is printed with the exact input as a float bit pattern,
// and the exit status is 1. How the results are found without running
// every pass of every input: runs.cpp.
//
// Usage: verify [--stride k] [--threads n] [--goal minutes] [--full [folder] | --time [folder]]
//   --stride k   every k-th float of each sweep and 1/k of the sample
//   --goal m     fail when a full run at this run's rate would take longer
//   --full       write docs/verification.md and the short table in
//                README.md and README.ru.md (in the sources: only from a
//                full run; a folder after it gets them instead)
//   --time       a full run that only enters its time, for its number of
//                threads, in the record's timing table

#include "floats.h"
#include "proofs.h"
#include "record.h"
#include "runs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

using namespace roots;

namespace {

const char* const usage =
    "usage: verify [--stride k] [--threads n] [--goal minutes] [--full [folder] | --time [folder]]\n";

// A whole positive number, or nothing.
template <typename T>
std::optional<T> count_of(std::string_view s)
{
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 1)
        return std::nullopt;
    return v;
}

// A number of minutes, or nothing.
std::optional<double> minutes_of(const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end || !(v >= 0) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Reads the options; an error message for a wrong one.
std::string parse(int argc, char** argv, options& o)
{
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        bool valued = a == "--stride" || a == "--threads" || a == "--goal";
        if (valued && k + 1 == argc)
            return a + " needs a value";
        if (a == "--stride") {
            auto v = count_of<u64>(argv[++k]);
            if (!v)
                return "--stride takes a whole number from 1, not " + std::string(argv[k]);
            o.stride = *v;
        } else if (a == "--threads") {
            auto v = count_of<unsigned>(argv[++k]);
            if (!v)
                return "--threads takes a whole number from 1, not " + std::string(argv[k]);
            o.threads = *v;
        } else if (a == "--goal") {
            auto v = minutes_of(argv[++k]);
            if (!v)
                return "--goal takes a number of minutes, not " + std::string(argv[k]);
            o.goal_minutes = *v;
        } else if (a == "--full" || a == "--time") {
            if (o.record || o.timing)
                return "only one of --full and --time";
            (a == "--full" ? o.record : o.timing) = true;
            if (k + 1 < argc && argv[k + 1][0] != '-')
                o.top = argv[++k];
        } else {
            return "unknown option " + a;
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    options o;
    if (std::string e = parse(argc, argv, o); !e.empty()) {
        std::cerr << "verify: " << e << '\n' << usage;
        return 2;
    }
    if ((o.record || o.timing) && o.stride != 1 && o.top == ROOTS_SOURCE_DIR) {
        std::cerr << "verify: only a full run (stride 1) writes to the record in the sources\n";
        return 2;
    }
    // the routines' texts in UTF-8, whatever the locale of the caller
    setenv("LC_ALL", "C", 1);
    if (!root_rounded()) {
        std::cerr << "verify: the float root is not the correct rounding\n";
        return 1;
    }

    outcome res = verify(o);
    std::cout << violations_text(res) << full_table(res) << '\n'
              << res.runs << " runs, " << res.direct << " inputs also run directly, " << res.noted
              << " runs checked through the routines' output, " << res.violations << " violations, digest "
              << std::hex << digest_of(res.digests) << std::dec << ", " << fixed(res.secs, 4) << " s on "
              << o.threads << " threads, stride " << o.stride << "; a full run at this rate: "
              << fixed(res.full_secs / 60, 3) << " min\n";

    const std::string path = o.top + "/docs/verification.md";
    if (o.record) {
        std::filesystem::create_directories(o.top + "/docs");
        std::ofstream(path) << record_text(res, o);
        write_brief(res, o.top);
    } else if (o.timing) {
        enter_time(path, res, o.threads);
    }
    bool slow = o.goal_minutes > 0 && res.full_secs / 60 > o.goal_minutes;
    if (slow)
        std::cout << "over the goal of " << o.goal_minutes << " min for a full run\n";
    return res.violations || slow ? 1 : 0;
}
