#pragma once

// Which bytes make up one key press, whatever they come from. A key is a
// single byte; or an escape sequence: Esc [ with parameters and a final
// byte (arrows, function keys), Esc O the same way, Esc and one more key
// (Alt with a letter, a Russian one too, Backspace or a Ctrl key), Esc
// before such a sequence or before Esc itself (Alt with an arrow, a
// function key or Esc, as PuTTY and rxvt send them); or, when
// the terminal speaks UTF-8, the bytes of one character, with the
// combining marks that came in the same read. A byte that cannot
// continue the key ends it and is left for whoever reads next; so are line
// ends and an Esc that starts the next key.

// How long the rest of a key may take to arrive after its first byte: a
// lone Esc is told from the start of a sequence by this wait.
inline constexpr int same_key_ms = 50;

// The bytes of one UTF-8 character whose lead byte c stands at `at`: the
// count of it and the continuation bytes that follow, as many as c says.
template <typename Peek>
int utf8_length(Peek&& peek, int at, int c)
{
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    int n = 1;
    while (more-- > 0) {
        int d = peek(at + n, same_key_ms);
        if (d < 0x80 || d > 0xBF)
            break;
        ++n;
    }
    return n;
}

inline bool utf8_lead(int c)
{
    return c >= 0xC2 && c <= 0xF4;
}

// The combining mark (U+0300-U+036F, U+1AB0-U+1AFF, U+1DC0-U+1DFF,
// U+20D0-U+20FF, U+FE20-U+FE2F) that starts at `at`, if its first byte has
// already come with the character before it, as a terminal sends a letter
// typed decomposed (e and U+0301 for é): the count of its bytes, or 0.
template <typename Peek>
int mark_length(Peek&& peek, int at)
{
    int a = peek(at, 0);
    if (a != 0xCC && a != 0xCD && a != 0xE1 && a != 0xE2 && a != 0xEF)
        return 0;
    int b = peek(at + 1, same_key_ms);
    if (a == 0xCC || a == 0xCD)
        return b >= 0x80 && b <= (a == 0xCC ? 0xBF : 0xAF) ? 2 : 0;
    // the three-byte ones: the second byte, and the third byte's range
    int from = 0x80, to = 0xBF;
    if (a == 0xE1 && b == 0xAA)
        from = 0xB0;
    else if (a == 0xE2 && b == 0x83)
        from = 0x90;
    else if (a == 0xEF && b == 0xB8)
        from = 0xA0, to = 0xAF;
    else if (!(a == 0xE1 && (b == 0xAB || b == 0xB7)))
        return 0;
    int c = peek(at + 2, same_key_ms);
    return c >= from && c <= to ? 3 : 0;
}

// A character of n bytes, and the combining marks that came with it.
template <typename Peek>
int with_marks(Peek&& peek, int n)
{
    while (int m = mark_length(peek, n))
        n += m;
    return n;
}

// Esc [ or Esc O, then parameters 0-9 : ; < = > ?, intermediates space
// to /, and a final byte @ to ~; n bytes are in so far (counted from the
// key's first byte), and e is byte n. However many parameters there are
// (the kitty keyboard protocol sends Shift+Alt+С with its alternate keys
// as Esc [1089:1057:99;4u), the sequence is one key up to its final byte.
template <typename Peek>
int sequence_length(Peek&& peek, int n, int e)
{
    while (e >= 0x30 && e <= 0x3F)
        e = peek(++n, same_key_ms);
    while (e >= 0x20 && e <= 0x2F)
        e = peek(++n, same_key_ms);
    return e >= 0x40 && e <= 0x7E ? n + 1 : n;
}

// The sequence whose [ or O, byte d, stands at `at`, just behind an Esc.
template <typename Peek>
int sequence_key(Peek&& peek, int at, int d)
{
    int e = peek(at + 1, same_key_ms);
    // the Linux console's F1 to F5: Esc [ [ and a letter
    if (d == '[' && e == '[') {
        e = peek(at + 2, same_key_ms);
        return e >= 0x40 && e <= 0x7E ? at + 3 : at + 2;
    }
    return sequence_length(peek, at + 1, e);
}

// peek(i, ms) gives byte i of the key (0 is the first) as 0-255, waiting
// for it up to ms milliseconds (-1: as long as it takes), or -1 when none
// came. Only the first byte is waited for without end, and after a byte
// fails to come nothing more is asked; a combining mark after a character
// is asked for with ms 0, since only one already there belongs to it.
// Returns the number of bytes the key has; 0 when not even a first byte
// came.
template <typename Peek>
int key_length(Peek&& peek, bool utf8)
{
    int c = peek(0, -1);
    if (c < 0)
        return 0;
    if (c == 0x1B) {
        int d = peek(1, same_key_ms);
        if (d == 0x1B) {
            // Alt with a key that starts with Esc: a sequence, or Esc alone
            int e = peek(2, same_key_ms);
            return e == '[' || e == 'O' ? sequence_key(peek, 2, e) : 2;
        }
        if (d == '[' || d == 'O')
            return sequence_key(peek, 1, d);
        if (d < 0 || d == '\n' || d == '\r')
            return 1;
        if (d < 0x80)
            return 2;
        if (!utf8)
            return 2;
        return utf8_lead(d) ? 1 + utf8_length(peek, 1, d) : 1;
    }
    if (!utf8)
        return 1;
    // a letter, a digit or a sign, and the marks that came with it
    if (c >= 0x20 && c < 0x7F)
        return with_marks(peek, 1);
    if (!utf8_lead(c))
        return 1;
    int n = utf8_length(peek, 0, c);
    int whole = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return n == whole ? with_marks(peek, n) : n;
}
