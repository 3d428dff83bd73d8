#pragma once

// The sign of func at every float of [0, 1], the range of every interval
// the verifier gives dichotomy: found once by computing func at each of
// those floats, so that dichotomy's passes can be run on the sign alone.

#include "floats.h"
#include "roots/passes.h"

#include <cstdint>
#include <vector>

struct func_signs {
    bool whole = false;         // found; else every sign is computed when asked for
    std::int64_t first_up = 0; // the key of the first float with func >= 0
    std::int64_t last_down = 0; // the key of the last float with func <= 0
    std::vector<float> between; // the signs from first_up to last_down, if any

    // The sign of func(c) as -1, 0 or 1, for any float c.
    float at(float c) const
    {
        std::int64_t k = key(c);
        if (!whole || k < 0 || k > key_one)
            return sign(func(c));
        if (k < first_up)
            return -1;
        if (k > last_down)
            return 1;
        return between[static_cast<std::size_t>(k - first_up)];
    }

    static float sign(float v) { return v < 0 ? -1.0f : v > 0 ? 1.0f : 0.0f; }
    static constexpr std::int64_t key_one = 0x3f800000;
};

// Computes func at every float of [0, 1] on that many threads (a run on a
// sample computes each sign when it needs it instead: whole false).
func_signs find_signs(unsigned threads, bool whole);
