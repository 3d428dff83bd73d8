// Writes the convergence table and picture from the program's own
// methods, on [0, 1]:
//   docs/convergence.md   the argument reached, its error and the passes,
//                         for each method and each accuracy 1e-1 ... 1e-7
//                         (also copied into README.md and README.ru.md
//                         between their markers)
//   docs/convergence.png  the error per pass, drawn by gnuplot
// Usage: convergence [source folder]

#include "markers.h"
#include "roots/roots.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>

namespace {

const double root = std::log(1 + std::sqrt(2.0));

std::string num(double v, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

std::string table()
{
    std::ostringstream t;
    t << "| epsil |";
    for (const auto& m : methods)
        t << ' ' << m.title << ": x | error | N |";
    t << "\n|---|";
    for (int i = 0; i < 3; ++i)
        t << "---|---|---|";
    t << '\n';
    for (int k = 1; k <= 7; ++k) {
        float epsil = static_cast<float>(std::pow(10.0, -k));
        t << "| 1e-" << k << " |";
        for (const auto& m : methods) {
            reached r = solve(m.m, 0, 1, epsil);
            t << ' ' << num(r.x, 9) << " | " << num(std::fabs(r.x - root), 3) << " | " << r.n << " |";
        }
        t << '\n';
    }
    return t.str();
}

// The approximation after each pass, down to an accuracy of 1e-9.
std::map<int, float> passes(method m)
{
    std::map<int, float> by_pass;
    solve(m, 0, 1, 1e-9f, [&](const pass& p) { by_pass.emplace(p.n, p.x); });
    return by_pass;
}

} // namespace

int main(int argc, char** argv)
{
    std::string top = argc > 1 ? argv[1] : ROOTS_SOURCE_DIR;
    std::string docs = top + "/docs";

    std::string t = table();
    std::ofstream(docs + "/convergence.md") << "Convergence on [0, 1] (error against ln(1 + sqrt 2) in double)\n\n" << t;
    replace_between(top + "/README.md", "<!-- convergence table -->", "<!-- end of table -->", t);
    replace_between(top + "/README.ru.md", "<!-- convergence table -->", "<!-- end of table -->", t);
    std::fputs(t.c_str(), stdout);

    std::string data = docs + "/convergence.dat";
    {
        std::ofstream d(data);
        for (const auto& m : methods) {
            d << "# " << m.title << '\n';
            for (auto [n, x] : passes(m.m))
                d << n << ' ' << std::max(std::fabs(x - root), 1e-12) << '\n';
            d << "\n\n";
        }
    }
    FILE* plot = popen("gnuplot", "w");
    if (!plot) {
        std::fputs("no gnuplot: the picture is not drawn\n", stderr);
        return 0;
    }
    std::fprintf(plot,
                 "set terminal pngcairo size 800,500 font 'sans,11'\n"
                 "set output '%s/convergence.png'\n"
                 "set title 'e^x - e^{-x} - 2 = 0 on [0, 1], single precision'\n"
                 "set xlabel 'pass n'\nset ylabel '|x_n - x*|'\n"
                 "set logscale y\nset format y '10^{%%L}'\nset grid\nset key top right\n"
                 "plot '%s' index 0 with linespoints title 'dichotomy', "
                 "'' index 1 with linespoints title 'simple iteration', "
                 "'' index 2 with linespoints title 'Newton'\n",
                 docs.c_str(), data.c_str());
    int st = pclose(plot);
    std::remove(data.c_str());
    return st == 0 ? 0 : 1;
}
