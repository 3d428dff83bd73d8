// Fuzzes the key reader with random byte streams. The first byte picks
// whether the terminal speaks UTF-8; the rest is what arrives. A key never
// takes more than one key's bytes (a character and the combining marks
// that came with it are one), and the reader never waits past what has
// arrived.

#include "console/keys.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The length of the combining mark at p (of n bytes), by its code point:
// U+0300-U+036F, U+1AB0-U+1AFF, U+1DC0-U+1DFF, U+20D0-U+20FF,
// U+FE20-U+FE2F; 0 when none is there.
int mark(const std::uint8_t* p, int n)
{
    int len = p[0] >= 0xE0 ? 3 : 2;
    if (n < len || (p[0] & 0xC0) != 0xC0)
        return 0;
    unsigned cp = len == 2 ? (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu)
                           : (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    for (int i = 1; i < len; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    bool is_mark = (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF)
                   || (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F);
    return is_mark ? len : 0;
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
        // only the first byte waits for ever; a combining mark's first
        // byte not at all
        check(i == 0 ? ms == -1 : ms == same_key_ms || ms == 0);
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
    // character, and after a whole one (or a printable ASCII byte) the
    // combining marks that came with it; with Esc first, what follows the
    // Esc is ASCII or, for Alt with a letter, one character
    int at = in[0] == 0x1B && k > 1 && in[1] >= 0x80 ? 1 : 0;
    bool sequence = in[0] == 0x1B && at == 0;
    if (sequence) {
        for (int i = 1; i < k; ++i)
            check(in[i] < 0x80);
    } else if (k > at + 1) {
        check(utf8);
        int i = at + 1;
        bool whole = in[at] >= 0x20 && in[at] < 0x7F;
        if (!whole) {
            check(in[at] >= 0xC2 && in[at] <= 0xF4);
            int more = in[at] >= 0xF0 ? 3 : in[at] >= 0xE0 ? 2 : 1;
            while (i < k && i <= at + more && in[i] >= 0x80 && in[i] <= 0xBF)
                ++i;
            whole = i == at + 1 + more;
        }
        while (i < k) {
            check(at == 0 && whole);
            int m = mark(in + i, k - i);
            check(m > 0);
            i += m;
        }
    }
    return 0;
}
