#include "dialogue/dialogue.h"

#include "console/console.h"
#include "dialogue/texts.h"
#include "roots/roots.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

using std::cout;
using std::endl;

namespace {

// The longest number anybody types, in characters; a longer one is not
// taken for a number, so the input needs no more room than this.
constexpr int longest = 100;

bool space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(int c)
{
    return c >= '0' && c <= '9';
}

// What reading a number came to.
enum class got { number, wrong, end };

// The characters of a number, as they are taken: at most `longest`, and
// a final zero.
using chars = char[longest + 1];

// Takes the next character of the input into s at k, as c. False when the
// number does not fit.
bool keep(chars& s, int& k, char c)
{
    if (k == longest)
        return false;
    take();
    s[k++] = c;
    return true;
}

// Takes as many digits as follow; false when they do not fit.
bool take_digits(chars& s, int& k)
{
    while (digit(look()))
        if (!keep(s, k, static_cast<char>(look())))
            return false;
    return true;
}

bool take_sign(chars& s, int& k)
{
    return (look() != '+' && look() != '-') || keep(s, k, static_cast<char>(look()));
}

// The start of every number: white space, then a sign and digits. Gives
// the count of digits, or -1 when they do not fit. Whatever follows stays
// in the input.
int take_start(chars& s, int& k)
{
    while (space(look()))
        take();
    if (!take_sign(s, k))
        return -1;
    int first = k;
    if (!take_digits(s, k))
        return -1;
    return k - first;
}

// A failed number is the end of the input when the input ended on it (a
// lone sign and then nothing, say); otherwise it is wrong.
got failed()
{
    return look() < 0 ? got::end : got::wrong;
}

// A whole number. One too large for an int is still a number: it comes
// back as the largest or smallest int, and ends the program as any number
// but 1, 2 and 3 does.
got read_number(int& v)
{
    chars s;
    int k = 0;
    int digits = take_start(s, k);
    if (digits < 0)
        return got::wrong;
    if (digits == 0)
        return failed();
    long long n = 0;
    for (int i = k - digits; i < k; ++i)
        n = n > 1'000'000'000'000LL ? n : n * 10 + (s[i] - '0');
    if (s[0] == '-')
        n = -n;
    v = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    return got::number;
}

// A real number, in single precision: digits with a decimal point or
// comma, and an exponent. A Russian decimal comma stands for the point:
// 0,5 and 0.5 are the same number. One too large for a float is not a
// number; one too small becomes 0 or the nearest float there is.
got read_number(float& v)
{
    chars s;
    int k = 0;
    int digits = take_start(s, k);
    if (digits < 0)
        return got::wrong;
    if (look() == '.' || look() == ',') {
        if (!keep(s, k, '.'))
            return got::wrong;
        int at = k;
        if (!take_digits(s, k))
            return got::wrong;
        digits += k - at;
    }
    if (digits == 0)
        return failed();
    if (look() == 'e' || look() == 'E') {
        if (!keep(s, k, 'e') || !take_sign(s, k))
            return got::wrong;
        int at = k;
        if (!take_digits(s, k))
            return got::wrong;
        if (k == at)
            return failed();
    }
    s[k] = '\0';
    // LC_NUMERIC is never set, so the C library reads a point here
    float f = std::strtof(s, nullptr);
    if (std::isinf(f))
        return got::wrong;
    v = f;
    return got::number;
}

// Drops the rest of a line. False when the input ends on it.
bool drop_line()
{
    for (;;) {
        int c = take();
        if (c < 0)
            return false;
        if (c == '\n')
            return true;
    }
}

// Writes the prompt and reads a number into v. Whatever follows the number
// stays in the input for the next question. What is not a number is
// answered with a message; the rest of its line is dropped and the question
// asked again. Returns false at the end of the input.
template <typename T>
bool ask(const char* prompt, T& v, char (&buf)[bufsize])
{
    bool more = true;
    for (;;) {
        show(prompt, buf);
        if (!more)
            return false;
        got g = read_number(v);
        if (g == got::number)
            return true;
        if (g == got::end)
            return false;
        more = drop_line();
        show(not_number.data(), buf);
        cout << endl;
    }
}

} // namespace

int dialogue()
{
    int choice = 0;
    float lim1 = 0;
    float lim2 = 0;
    float epsil = 0;
    char buf[bufsize];
    for (;;) {
        cls();
        show(title.data(), buf);
        cout << endl << endl << endl;
        show(item1.data(), buf);
        cout << endl;
        show(item2.data(), buf);
        cout << endl;
        show(item3.data(), buf);
        cout << endl;
        show(item4.data(), buf);
        cout << endl << endl;
        bool typed = ask(ask_choice.data(), choice, buf);
        cout << endl << endl;
        if (!typed)
            break;
        const method_info* m = method_of(choice);
        if (!m) {
            show(farewell.data(), buf);
            cout << endl << endl << endl;
            wait_key();
            return 0;
        }
        if (!ask(ask_lim1.data(), lim1, buf) || !ask(ask_lim2.data(), lim2, buf)) {
            cout << endl << endl;
            break;
        }
        if (lim1 < 0 || lim1 >= 1 || lim2 > 1 || lim2 <= 0) {
            show(bad_interval.data(), buf);
            cout << endl << endl << endl;
        } else {
            if (!ask(ask_epsil.data(), epsil, buf)) {
                cout << endl << endl;
                break;
            }
            report(m->m, lim1, lim2, epsil);
        }
        wait_key();
    }
    // The input has ended: there is nobody left to press a key.
    show(farewell.data(), buf);
    cout << endl << endl << endl;
    return 0;
}
