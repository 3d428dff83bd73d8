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
    check(k <= n);
    if (k == 0)
        return 0;
    // no line end and no Esc that starts another key is ever inside a key;
    // the one Esc that may follow the first is Alt's, before Esc itself or
    // before a sequence
    bool alt_esc = k > 1 && in[0] == 0x1B && in[1] == 0x1B;
    for (int i = 1; i < k; ++i)
        check(in[i] != '\n' && in[i] != '\r' && (in[i] != 0x1B || (i == 1 && alt_esc)));
    if (alt_esc)
        check(k == 2 ? n == 2 || (in[2] != '[' && in[2] != 'O') : in[2] == '[' || in[2] == 'O');
    // a key that does not start with Esc is one byte or one UTF-8
    // character; with Esc first, what follows the Esc is ASCII or, for Alt
    // with a letter, one character
    int at = in[0] == 0x1B && k > 1 && in[1] >= 0x80 ? 1 : 0;
    bool sequence = in[0] == 0x1B && at == 0;
    if (sequence) {
        for (int i = 1; i < k; ++i)
            check(in[i] < 0x80);
    } else if (k > at + 1) {
        check(utf8 && in[at] >= 0xC2 && in[at] <= 0xF4);
        int more = in[at] >= 0xF0 ? 3 : in[at] >= 0xE0 ? 2 : 1;
        check(k <= at + 1 + more);
        for (int i = at + 1; i < k; ++i)
            check(in[i] >= 0x80 && in[i] <= 0xBF);
    }
    return 0;
}
