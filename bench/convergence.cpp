// Writes the convergence table and picture from the program's own
// methods, on [0, 1]:
//   docs/convergence.md   the argument reached, its error and the passes,
//                         for each method and each accuracy 1e-1 ... 1e-7
//                         (also copied into README.md and README.ru.md
//                         between their markers)
//   docs/convergence.png  the error per pass, drawn by roots-trace's own
//   docs/convergence.ru.png  picture code and rendered by rsvg-convert, in
//                         English and in Russian for README.ru.md (whose
//                         table has its header in Russian too)
//   docs/dichotomy.png, docs/iteration.png, docs/newton.png
//                         the pictures of the methods, as roots-trace
//                         --plot draws them for 0 1 1e-7
// Usage: convergence [source folder]

#include "markers.h"
#include "roots/roots.h"
#include "roots/names.h"
#include "roots/root.h"
#include "trace/plot.h"
#include "trace/svg.h"
#include "trace/texts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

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
            t << ' ' << info(m.m).shown << ": x | погрешность | N |";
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
            t << ' ' << num(r.x, 9) << " | " << num(std::fabs(off_root(r.x)), 3) << " | " << r.n << " |";
        }
        t << '\n';
    }
    return t.str();
}

// The passes of method m on [0, 1] to the accuracy epsil.
std::vector<pass> passes(method m, float epsil)
{
    std::vector<pass> ps;
    solve(m, 0, 1, epsil, [&](const pass& p) { ps.push_back(p); });
    return ps;
}

// Writes the picture into the PNG file png, through an SVG file beside
// it that rsvg-convert renders. False when it could not.
bool draw(const std::string& png, const std::string& svg)
{
    std::string drawn = png.substr(0, png.size() - 4) + ".svg";
    std::ofstream(drawn) << svg;
    bool done = std::system(("rsvg-convert -o '" + png + "' '" + drawn + "'").c_str()) == 0;
    std::remove(drawn.c_str());
    return done;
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

    // the error per pass down to an accuracy that only simple iteration
    // meets in float (its last difference is 0), where each method stops
    // as float lets it
    constexpr float beyond = 1e-9f;
    std::vector<curve> english, russian_curves;
    for (const auto& m : methods) {
        std::vector<double> error;
        for (const auto& p : passes(m.m, beyond))
            error.push_back(std::fabs(off_root(p.x)));
        english.push_back({std::string(m.title), error});
        russian_curves.push_back({std::string(m.russian), error});
    }
    if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0) {
        std::fputs("no rsvg-convert: the pictures are not drawn\n", stderr);
        return 0;
    }
    bool drawn = draw(docs + "/convergence.png", svg("on [0, 1]; ε = 10⁻⁹: in float only simple iteration meets d ≤ ε", english, beyond,
                                                     language::english))
                 && draw(docs + "/convergence.ru.png",
                         svg("отрезок [0; 1], ε = 10⁻⁹: условие d ≤ ε в float выполняется только в методе простых итераций", russian_curves, beyond));
    // a picture of each method on [0, 1] to the accuracy the README's
    // examples ask for
    constexpr float epsil = 1e-7f;
    for (const auto& m : methods) {
        origin o = start(m.m, 0, 1);
        drawn = drawn && draw(docs + "/" + std::string(m.name) + ".png", method_svg(m.m, passes(m.m, epsil), o.a, o.b, epsil));
    }
    return drawn ? 0 : 1;
}
