#include "dialogue/dialogue.h"

#include "console/console.h"
#include "dialogue/texts.h"
#include "roots/roots.h"

#include <iostream>
#include <limits>
#include <type_traits>

using std::cin;
using std::cout;
using std::endl;

namespace {

// Writes the prompt and reads a number into v. Whatever follows the number
// stays in the input for the next question. What is not a number is
// answered with a message; the rest of its line is dropped and the question
// asked again. Returns false at the end of the input.
template <typename T>
bool ask(const char* prompt, T& v, char (&buf)[bufsize])
{
    for (;;) {
        show(prompt, buf);
        cin >> v;
        if (!cin.fail())
            return true;
        // A whole number too large for an int is still a number: it comes
        // back as the largest or smallest int.
        if constexpr (std::is_integral_v<T>) {
            if (v == std::numeric_limits<T>::max() || v == std::numeric_limits<T>::min()) {
                cin.clear(cin.rdstate() & ~std::ios::failbit);
                return true;
            }
        }
        if (cin.eof())
            return false;
        cin.clear();
        cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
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
        if (choice < 1 || choice > 3) {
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
            if (choice == 1)
                dichotomy(lim1, lim2, epsil);
            else if (choice == 2)
                iteration(lim1, lim2, epsil);
            else
                newton(lim1, lim2, epsil);
        }
        wait_key();
    }
    // The input has ended: there is nobody left to press a key.
    show(farewell.data(), buf);
    cout << endl << endl << endl;
    return 0;
}
