#include "dialogue/dialogue.h"

#include "console/console.h"
#include "number/number.h"
#include "dialogue/texts.h"
#include "roots/interval.h"
#include "roots/names.h"
#include "roots/roots.h"

#include <climits>
#include <iostream>

using std::cout;
using std::endl;
using number::chars;
using number::got;
using number::take_float;
using number::take_whole;

namespace {

bool space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The answers as they were typed, for the number reader.
struct console_input {
    int look() { return ::look(); }
    int take() { return ::take(); }
};

// A whole number, after white space. One too large for an int is still a
// number: it comes back as the largest or smallest int, and ends the
// program as any number but 1, 2 and 3 does.
got read_number(int& v)
{
    console_input in;
    while (space(in.look()))
        in.take();
    chars s;
    int k = 0;
    int digits = take_whole(in, s, k);
    if (digits < 0)
        return got::wrong;
    if (digits == 0)
        return number::detail::failed(in);
    long long n = 0;
    for (int i = k - digits; i < k; ++i)
        n = n > 1'000'000'000'000LL ? n : n * 10 + (s[i] - '0');
    if (s[0] == '-')
        n = -n;
    v = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    return got::number;
}

// A real number in single precision, after white space. One too large for
// a float is not a number; one too small becomes 0 or the nearest float
// there is.
got read_number(float& v)
{
    console_input in;
    while (space(in.look()))
        in.take();
    chars s;
    got g = take_float(in, s, v);
    return g == got::too_large ? got::wrong : g;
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
        const roots::method_info* m = roots::method_of(choice);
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
        if (!roots::accepted(lim1, lim2)) {
            show(bad_interval.data(), buf);
            cout << endl << endl << endl;
        } else {
            if (!ask(ask_epsil.data(), epsil, buf)) {
                cout << endl << endl;
                break;
            }
            // each method by its own routine; a method added to the table
            // and not here is named by -Wswitch
            switch (m->m) {
            case roots::method::dichotomy:
                dichotomy(lim1, lim2, epsil);
                break;
            case roots::method::iteration:
                iteration(lim1, lim2, epsil);
                break;
            case roots::method::newton:
                newton(lim1, lim2, epsil);
                break;
            }
        }
        wait_key();
    }
    // The input has ended: there is nobody left to press a key.
    show(farewell.data(), buf);
    cout << endl << endl << endl;
    return 0;
}
