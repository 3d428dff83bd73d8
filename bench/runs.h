#pragma once

// The runs: every input of every set at every accuracy, on threads, each
// result judged against the root and its proven bound and counted; and a
// cross-check of the shortcut against the passes run directly.

#include "cases.h"
#include "roots/root.h"
#include "signs.h"

#include <array>
#include <string>
#include <thread>
#include <vector>

inline constexpr int kept = 4; // inputs kept of each way to stop, for the checks through the routines

using ld = long double;

// What the runs of one set at one accuracy came to.
struct figures {
    u64 runs = 0;
    u64 rootless = 0;   // dichotomy: the interval does not hold the root
    u64 misleading = 0; // dichotomy: the signs of func at its ends say otherwise
    u64 reversed = 0;   // dichotomy: lim1 > lim2
    std::array<u64, roots::max_passes + 1> passes{};
    std::array<u64, 4> stops{};
    std::array<std::vector<u64>, 4> cases; // the first inputs of each way to stop
    std::vector<u64> misled;               // the first misleading intervals
    std::int64_t worst_ulps = -1;          // over the runs that the proof covers
    u64 worst_ulps_at = 0;
    ld worst_err = 0;
    u64 met = 0;      // the met runs that the proof covers
    ld met_bound = 0; // and their largest bound
    u64 violations = 0;
    std::vector<std::string> first;

    void fail(const std::string& what);
    void add(const figures& o);
    int worst_n() const;
    int median_n() const;
};

using by_epsil = std::array<figures, n_epsil>;

struct options {
    u64 stride = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    double goal_minutes = 0; // 0: none
    bool record = false;     // --full
    bool timing = false;     // --time
    std::string top = ROOTS_SOURCE_DIR;
};

struct outcome {
    std::vector<input_set> all;
    std::vector<by_epsil> got;
    std::vector<u64> digests; // of each set's results
    func_signs signs;
    figures through; // what the cross-checks found
    u64 direct = 0;  // inputs also run directly at every accuracy
    u64 noted = 0;   // runs checked through the routines' output
    u64 runs = 0;
    u64 violations = 0;
    double secs = 0;
    double full_secs = 0; // a full run at this rate
};

outcome verify(const options& o);

// One input, for a violation: method, set, the floats as bit patterns.
std::string input_text(const input_set& s, float lim1, float lim2, float epsil);

// The digest of all the sets' digests.
u64 digest_of(const std::vector<u64>& digests);
