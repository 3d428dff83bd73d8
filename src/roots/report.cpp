/*
 * Prints what a solving run reached: each named method goes through report, which solves and
 * passes the outcome on for the result line and, if needed, the note.
 */
#include "roots/roots.h"

#include "console/console.h"
#include "roots/texts.h"

#include <iostream>

void show_result(float x, float fx, int n)
{
    char buf[bufsize];
    show(arg_label.data(), buf);
    std::cout << x;
    show(func_label.data(), buf);
    std::cout << fx;
    show(n_label.data(), buf);
    std::cout << n << std::endl << std::endl << std::endl;
}

void show_limit()
{
    char buf[bufsize];
    show(limit_note.data(), buf);
    std::cout << std::endl << std::endl;
}

// Endings repeated, cycle and cap all bring the note; a NaN difference counts as met, so it brings
// none.
void show_reached(const roots::reached& r)
{
    // The outcome holds no function value, so func is evaluated again at the final x.
    show_result(r.x, func(r.x), r.n);
    if (r.how != roots::stop::met)
        show_limit();
}

void report(roots::method m, float lim1, float lim2, float epsil)
{
    show_reached(roots::solve(m, lim1, lim2, epsil));
}

void dichotomy(float lim1, float lim2, float epsil)
{
    report(roots::method::dichotomy, lim1, lim2, epsil);
}

void iteration(float lim1, float lim2, float epsil)
{
    report(roots::method::iteration, lim1, lim2, epsil);
}

// lim2 plays no part in Newton's method: it starts from func(lim1).
void newton(float lim1, float lim2, float epsil)
{
    report(roots::method::newton, lim1, lim2, epsil);
}
