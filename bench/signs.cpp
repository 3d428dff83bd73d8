/*
 * Splits the float keys of [0, 1] among threads, takes the extremes of their findings after the
 * join, then stores signs only for the stretch where they can mix.
 */
#include "signs.h"

#include "floats.h"
#include "roots/passes.h"

#include <algorithm>
#include <thread>

func_signs find_signs(unsigned threads, bool whole)
{
    if (!whole)
        return {};
    const std::int64_t key_one = func_signs::key_one;
    std::vector<std::int64_t> up(threads, key_one + 1), down(threads, -1);
    std::vector<std::thread> pool;
    // The extra 1 covers the division's remainder: 4 threads get parts of 266338305 keys, the last
    // one 3 fewer.
    std::int64_t n = key_one + 1, part = n / threads + 1;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::int64_t from = t * part, to = std::min(n, from + part);
            for (std::int64_t k = from; k < to; ++k) {
                float v = func(from_key(k));
                if (v >= 0 && k < up[t])
                    up[t] = k;
                // Keys rise, so the last write is the greatest; a zero counts in both tests.
                if (v <= 0)
                    down[t] = k;
            }
        });
    for (auto& t : pool)
        t.join();
    func_signs s;
    s.whole = true;
    s.first_up = *std::min_element(up.begin(), up.end());
    s.last_down = *std::max_element(down.begin(), down.end());
    // Leaves between empty when first_up lies above last_down.
    for (std::int64_t k = s.first_up; k <= s.last_down; ++k)
        s.between.push_back(func_signs::sign(func(from_key(k))));
    return s;
}
