#pragma once

// What the verifier runs: the sets of inputs and the accuracies.

#include "roots/passes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using u64 = std::uint64_t;

// A 64-bit mixer (splitmix64's finaliser): the sampled inputs are drawn
// with it, and the record's hashes made with it.
inline u64 mix(u64 z)
{
    z += 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// One set of cases: the inputs by index.
struct input_set {
    roots::method m;
    const char* name;
    u64 size;
    // the inputs of case i: an interval, or a start in lim1 (lim2 unused)
    void (*at)(u64 i, float& lim1, float& lim2);
    bool start;  // lim1 is the start value itself (no routine can be called)
    bool sample; // drawn at random, not every float
    // no two inputs share a run after the first pass (dichotomy from
    // lim1 = 0: every interval it leaves is [lim2/2, lim2]), so each is run
    // on its own
    bool alone = false;
};

// The sampled intervals: how many, and the seed they are drawn from.
inline constexpr u64 pairs = u64{1} << 26;
inline constexpr u64 seed = 20240611;

std::vector<input_set> sets();

// Where the passes of set s begin for the inputs lim1, lim2.
roots::origin origin_of(const input_set& s, float lim1, float lim2);

// The accuracies, as a user types them, and read as the program reads them.
inline constexpr const char* epsil_texts[] = {"0",    "-1",   "1e-8", "1e-7", "1e-6", "1e-5",
                                              "1e-4", "1e-3", "1e-2", "1e-1", "1"};
inline constexpr std::size_t n_epsil = std::size(epsil_texts);
extern const std::array<float, n_epsil> epsils;

// The accuracies from the coarsest to the finest: each meets its pass no
// earlier than the one before it.
extern const std::array<std::size_t, n_epsil> coarse_first;
