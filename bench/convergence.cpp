// Writes the convergence table and picture from the program's own
// methods, on [0, 1]:
//   docs/convergence.md   the argument reached, its error and the passes,
//                         for each method and each accuracy 1e-1 ... 1e-7
//                         (also copied into README.md and README.ru.md
//                         between their markers)
//   docs/convergence.png  the error per pass, drawn by gnuplot, and
//   docs/convergence.ru.png  the same picture in Russian for README.ru.md
//                         (whose table has its header in Russian too)
// Usage: convergence [source folder]

#include "markers.h"
#include "roots/roots.h"
#include "roots/names.h"
#include "roots/root.h"
#include "trace/texts.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>

using namespace roots;

namespace {


std::string num(double v, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

// The table, with its header in English or in Russian.
std::string table(bool russian_header)
{
    std::ostringstream t;
    t << "| epsil |";
    for (const auto& m : methods) {
        if (russian_header)
            t << ' ' << info(m.m).shown << ": x | ошибка | N |";
        else
            t << ' ' << m.title << ": x | error | N |";
    }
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

// Draws the picture from the data file: the titles, the axes' labels and
// the three methods' names given. False when gnuplot is not there.
bool draw(const std::string& png, const std::string& data, const char* title, const char* xlabel,
          const char* ylabel, const std::string (&names)[3], int& st)
{
    FILE* plot = popen("gnuplot", "w");
    if (!plot)
        return false;
    std::fprintf(plot,
                 "set terminal pngcairo size 800,500 font 'sans,11'\n"
                 "set output '%s'\n"
                 "set title '%s'\n"
                 "set xlabel '%s'\nset ylabel '%s'\n"
                 "set logscale y\nset format y '10^{%%L}'\nset grid\nset key top right\n"
                 "plot '%s' index 0 with linespoints title '%s', "
                 "'' index 1 with linespoints title '%s', "
                 "'' index 2 with linespoints title '%s'\n",
                 png.c_str(), title, xlabel, ylabel, data.c_str(), names[0].c_str(), names[1].c_str(),
                 names[2].c_str());
    st = pclose(plot) == 0 ? st : 1;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string top = argc > 1 ? argv[1] : ROOTS_SOURCE_DIR;
    std::string docs = top + "/docs";

    std::string t = table(false);
    std::ofstream(docs + "/convergence.md") << "Convergence on [0, 1] (error against ln(1 + sqrt 2) in double)\n\n" << t;
    replace_between(top + "/README.md", "<!-- convergence table -->", "<!-- end of table -->", t);
    replace_between(top + "/README.ru.md", "<!-- convergence table -->", "<!-- end of table -->", table(true));
    std::fputs(t.c_str(), stdout);

    std::string data = docs + "/convergence.dat";
    {
        std::ofstream d(data);
        for (const auto& m : methods) {
            d << "# " << m.title << '\n';
            for (auto [n, x] : passes(m.m))
                d << n << ' ' << std::max(static_cast<double>(std::fabs(x - root)), 1e-12) << '\n';
            d << "\n\n";
        }
    }
    int st = 0;
    const std::string english[3] = {"dichotomy", "simple iteration", "Newton"};
    const std::string russian_names[3] = {"дихотомия", "простые итерации", "метод Ньютона"};
    bool drawn = draw(docs + "/convergence.png", data, "e^x - e^{-x} - 2 = 0 on [0, 1], single precision", "pass n",
                      "|x_n - x*|", english, st)
                 && draw(docs + "/convergence.ru.png", data, "e^x − e^{−x} − 2 = 0 на [0, 1], одинарная точность",
                         "итерация n", "|x_n − x*|", russian_names, st);
    std::remove(data.c_str());
    if (!drawn)
        std::fputs("no gnuplot: the picture is not drawn\n", stderr);
    return st;
}
