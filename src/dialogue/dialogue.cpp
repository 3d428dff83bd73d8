#include "dialogue/dialogue.h"

#include "console/console.h"
#include "dialogue/texts.h"
#include "roots/roots.h"

#include <iostream>

using std::cin;
using std::cout;
using std::endl;

int dialogue()
{
    int choice = 0;
    float lim1 = 0;
    float lim2 = 0;
    float epsil = 0;
    char buf[bufsize];
    do {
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
        show(ask_choice.data(), buf);
        cin >> choice;
        cout << endl << endl;
        if (choice < 1 || choice > 3) {
            show(farewell.data(), buf);
            cout << endl << endl << endl;
            wait_key();
            return 0;
        }
        show(ask_lim1.data(), buf);
        cin >> lim1;
        show(ask_lim2.data(), buf);
        cin >> lim2;
        if (lim1 < 0 || lim1 >= 1 || lim2 > 1 || lim2 <= 0) {
            show(bad_interval.data(), buf);
            cout << endl << endl << endl;
        } else {
            show(ask_epsil.data(), buf);
            cin >> epsil;
            if (choice == 1)
                dichotomy(lim1, lim2, epsil);
            else if (choice == 2)
                iteration(lim1, lim2, epsil);
            else
                newton(lim1, lim2, epsil);
        }
        wait_key();
    } while (choice >= 1 && choice <= 3);
    return 0;
}
