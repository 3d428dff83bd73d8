/*
 * Turns a case's index into the inputs of a run, without keeping any state, so cases can be made
 * in any order. Each set joins a method to a size and an index function, which takes i from 0 to
 * size - 1. The floats it gives then go through origin_of, which yields the point where the passes
 * begin.
 */
#include "cases.h"

#include "floats.h"

#include <algorithm>
#include <cstdlib>

using namespace roots;

namespace {

const std::int64_t key_m2 = key(-2.0f);
const std::int64_t key_top = key(func(1));
const std::int64_t key_one = key(1.0f);

void every_start(u64 i, float& lim1, float& lim2)
{
    lim1 = from_key(key_m2 + static_cast<std::int64_t>(i));
    lim2 = 1;
}

void every_lim1(u64 i, float& lim1, float& lim2)
{
    lim1 = from_key(static_cast<std::int64_t>(i));
    lim2 = 1;
}

void every_lim2(u64 i, float& lim1, float& lim2)
{
    lim1 = 0;
    // The + 1 moves the range from [0, 1) to (0, 1]: i = 0 gives the smallest subnormal, the last
    // i gives 1.
    lim2 = from_key(static_cast<std::int64_t>(i) + 1);
}

// An accepted interval, 0 <= lim1 < 1 and 0 < lim2 <= 1, in either order:
// each end is a float drawn evenly among the floats (so that small and
// very small ends come up) or evenly in value, by turns.
void sample_pair(u64 i, float& lim1, float& lim2)
{
    u64 z = mix(seed ^ mix(i));
    auto u = static_cast<std::uint32_t>(z);
    auto v = static_cast<std::uint32_t>(z >> 32);
    auto n = static_cast<u64>(key_one);
    if (z & 1) {
        lim1 = from_key(static_cast<std::int64_t>(u % n));
        lim2 = from_key(static_cast<std::int64_t>(v % n) + 1);
    } else {
        // The shift leaves 24 bits, which a float holds exactly, so lim1 is at most 1 - 2^-24 and
        // lim2, by its + 1, runs from 2^-24 to 1.
        lim1 = static_cast<float>(u >> 8) / (1 << 24);
        lim2 = static_cast<float>((v >> 8) + 1) / (1 << 24);
    }
}

} // namespace

std::vector<input_set> sets()
{
    // Both ends are included, hence the + 1; -0 and +0 share key 0, so zero is one start.
    auto starts = static_cast<u64>(key_top - key_m2 + 1);
    auto unit = static_cast<u64>(key_one);
    return {
        {method::iteration, "every float start in [-2, func(1)]", starts, every_start, true, false},
        {method::newton, "every float start in [-2, func(1)]", starts, every_start, true, false},
        {method::newton, "start func(lim1), every float lim1 in [0, 1)", unit, every_lim1, false, false},
        {method::dichotomy, "every float lim1 in [0, 1), lim2 = 1", unit, every_lim1, false, false},
        {method::dichotomy, "lim1 = 0, every float lim2 in (0, 1]", unit, every_lim2, false, false, true},
        {method::dichotomy, "sampled intervals", pairs, sample_pair, false, true},
        {method::iteration, "sampled intervals", pairs, sample_pair, false, true},
        {method::newton, "sampled intervals", pairs, sample_pair, false, true},
    };
}

origin origin_of(const input_set& s, float lim1, float lim2)
{
    return s.start ? origin{lim1, lim2} : start(s.m, lim1, lim2);
}

const std::array<float, n_epsil> epsils = [] {
    std::array<float, n_epsil> e{};
    for (std::size_t j = 0; j < n_epsil; ++j)
        e[j] = std::strtof(epsil_texts[j], nullptr);
    return e;
}();

// Must stay below epsils: the sort reads its values, and statics of one file are initialised in
// order. The result is 10, 9, ... 2, 0, 1, so accuracy 1 comes first and -1 last.
const std::array<std::size_t, n_epsil> coarse_first = [] {
    std::array<std::size_t, n_epsil> o{};
    for (std::size_t j = 0; j < n_epsil; ++j)
        o[j] = j;
    std::sort(o.begin(), o.end(), [](std::size_t a, std::size_t b) { return epsils[a] > epsils[b]; });
    return o;
}();
