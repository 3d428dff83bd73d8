#pragma once

// How the program reads a number, from any source of bytes that has
// look() (the next byte, left there) and take() (the next byte, taken),
// both -1 at the end. The dialogue reads its answers this way, and
// roots-trace its arguments, so that both take the same numbers.

#include <cmath>
#include <cstdlib>

namespace number {

// The longest number anybody types, in characters; a longer one is not
// taken for a number, so the input needs no more room than this.
inline constexpr int longest = 100;

// What reading a number came to: a number, something that is not one, the
// end of the input, or a real number too large for a float.
enum class got { number, wrong, end, too_large };

// The characters of a number, as they are taken: at most `longest`, and
// a final zero.
using chars = char[longest + 1];

namespace detail {

inline bool digit(int c)
{
    return c >= '0' && c <= '9';
}

// Takes the next byte of the input into s at k, as c. False when the
// number does not fit.
template <typename In>
bool keep(In& in, chars& s, int& k, char c)
{
    if (k == longest)
        return false;
    in.take();
    s[k++] = c;
    return true;
}

// Takes as many digits as follow; false when they do not fit.
template <typename In>
bool take_digits(In& in, chars& s, int& k)
{
    while (digit(in.look()))
        if (!keep(in, s, k, static_cast<char>(in.look())))
            return false;
    return true;
}

template <typename In>
bool take_sign(In& in, chars& s, int& k)
{
    return (in.look() != '+' && in.look() != '-') || keep(in, s, k, static_cast<char>(in.look()));
}

// A failed number is the end of the input when the input ended on it (a
// lone sign and then nothing, say); otherwise it is wrong.
template <typename In>
got failed(In& in)
{
    return in.look() < 0 ? got::end : got::wrong;
}

} // namespace detail

// The start of every number: a sign and digits, taken into s from k on.
// Gives the count of digits, or -1 when they do not fit. Whatever follows
// stays in the input.
template <typename In>
int take_whole(In& in, chars& s, int& k)
{
    using namespace detail;
    if (!take_sign(in, s, k))
        return -1;
    int first = k;
    if (!take_digits(in, s, k))
        return -1;
    return k - first;
}

// The text of a real number: digits with a decimal point or comma, and an
// exponent. A Russian decimal comma stands for the point: 0,5 and 0.5 are
// the same number, and s holds it with the point, as the C library reads
// it. Whatever follows stays in the input.
template <typename In>
got take_real(In& in, chars& s)
{
    using namespace detail;
    int k = 0;
    int digits = take_whole(in, s, k);
    if (digits < 0)
        return got::wrong;
    if (in.look() == '.' || in.look() == ',') {
        if (!keep(in, s, k, '.'))
            return got::wrong;
        int at = k;
        if (!take_digits(in, s, k))
            return got::wrong;
        digits += k - at;
    }
    if (digits == 0)
        return failed(in);
    if (in.look() == 'e' || in.look() == 'E') {
        if (!keep(in, s, k, 'e') || !take_sign(in, s, k))
            return got::wrong;
        int at = k;
        if (!take_digits(in, s, k))
            return got::wrong;
        if (k == at)
            return failed(in);
    }
    s[k] = '\0';
    return got::number;
}

// A real number in single precision: the text take_real takes, in s, and
// the float it stands for, in v. One too large for a float is too_large
// (v is left as it was); one too small becomes 0 or the nearest float
// there is.
template <typename In>
got take_float(In& in, chars& s, float& v)
{
    got g = take_real(in, s);
    if (g != got::number)
        return g;
    // LC_NUMERIC is never set, so the C library reads a point here
    float f = std::strtof(s, nullptr);
    if (std::isinf(f))
        return got::too_large;
    v = f;
    return got::number;
}

} // namespace number
