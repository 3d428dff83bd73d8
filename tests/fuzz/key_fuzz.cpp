// Fuzzes the key reader with random byte streams. The first byte picks
// whether the terminal speaks UTF-8; the rest is what arrives. A key never
// takes more than one key's bytes, and the reader never waits past what
// has arrived.

#include "console/keys.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    bool utf8 = data[0] & 1;
    const std::uint8_t* in = data + 1;
    int n = static_cast<int>(size - 1);
    int asked = 0;     // bytes asked for so far
    bool missed = false;
    auto peek = [&](int i, int ms) {
        check(!missed);                     // nothing is asked after a miss
        check(i == asked);  // each byte once, in order
        check(i == 0 ? ms == -1 : ms == same_key_ms);  // only the first byte waits for ever
        if (i == asked)
            ++asked;
        if (i >= n) {
            missed = true;
            return -1;
        }
        return static_cast<int>(in[i]);
    };
    int k = key_length(peek, utf8);
    check(n == 0 ? k == 0 : k >= 1);
    check(k <= longest_key && k <= n);
    // no line end, Esc or other control byte is ever inside another key
    for (int i = 1; i < k; ++i)
        check(in[i] >= 0x20 && in[i] != 0x7F);
    if (k > 1 && in[0] != 0x1B) {
        // one UTF-8 character: a lead byte and its continuation bytes
        check(utf8 && in[0] >= 0xC2 && in[0] <= 0xF4);
        int more = in[0] >= 0xF0 ? 3 : in[0] >= 0xE0 ? 2 : 1;
        check(k <= 1 + more);
        for (int i = 1; i < k; ++i)
            check(in[i] >= 0x80 && in[i] <= 0xBF);
    }
    if (k > 1 && in[0] == 0x1B) {
        // an escape sequence is all ASCII
        for (int i = 1; i < k; ++i)
            check(in[i] < 0x80);
    }
    return 0;
}
