#include "roots/roots.h"

#include "console/console.h"
#include "roots/texts.h"

#include <cmath>
#include <iostream>

float fexp(float x)
{
    return static_cast<float>(std::exp(static_cast<double>(x)));
}

float ffabs(float x)
{
    return static_cast<float>(std::fabs(static_cast<double>(x)));
}

float func(float x)
{
    float e1 = fexp(x);
    float e2 = fexp(-x);
    return static_cast<float>(static_cast<double>(e1) - e2 - 2);
}

double dfunc(float x)
{
    float e1 = fexp(x);
    float e2 = fexp(-x);
    return static_cast<double>(e2) + e1;
}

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
