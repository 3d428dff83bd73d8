// roots-trace: the methods of roots, pass by pass. The float figures are
// the program's own (solve() and show_reached() of src/roots/); the double ones
// of --compare are for contrast only.

#include "roots/roots.h"
#include "trace/args.h"
#include "trace/files.h"
#include "trace/plot.h"
#include "trace/rows.h"
#include "trace/svg.h"
#include "trace/text.h"
#include "trace/writers.h"

#include <clocale>
#include <cmath>

using namespace roots;

namespace {

// The errors of the passes, for the convergence picture.
std::vector<double> errors(const run_of& run)
{
    std::vector<double> e;
    for (const auto& p : run.ps)
        e.push_back(static_cast<double>(error_of(p.x)));
    return e;
}

// In the picture's own notation, as the pictures of the methods write it:
// decimal commas, so the ends apart by a semicolon, and ε = 10⁻⁷.
std::string subtitle(const std::string& what, const input& in)
{
    using drawing::number;
    return what + std::string(picture_interval) + "[" + number(in.lim1(), 9) + "; " + number(in.lim2(), 9)
           + "], ε = " + drawing::scientific(in.epsil());
}

void save(const std::string& name, const std::string& bytes)
{
    if (name.empty())
        return;
    std::string why = write_file(name, bytes);
    if (!why.empty())
        rejected(why);
}

} // namespace

int main(int argc, char** argv)
{
    open_output();
    options o = parsed(arguments(argc, argv));
    const input& in = o.in;

    if (o.table) {
        table t = accuracies_table(in, o.epsils);
        if (o.shape == format::text)
            say(written(o.shape, t) + "\n" + notes_text(t));
        else
            say_utf8(written(o.shape, t));
        flush_output();
        return 0;
    }

    std::vector<run_of> runs;
    if (o.compare)
        for (const auto& i : methods)
            runs.push_back(traced(i.m, in, in.epsil()));
    else
        runs.push_back(traced(o.m, in, in.epsil()));

    // the pictures first: a file is written whole before anything is shown
    auto warned = [&](const run_of& r) { return warning(r.m, r.r, in.lim1(), in.lim2(), one_sign(in)); };
    if (!o.svg.empty()) {
        std::vector<curve> curves;
        std::vector<std::string> warnings;
        for (const auto& r : runs) {
            curves.push_back({std::string(info(r.m).russian), errors(r)});
            if (std::string w = warned(r); !w.empty())
                warnings.push_back(o.compare ? std::string(info(r.m).shown) + ": " + w : w);
        }
        std::string what = o.compare ? std::string(three_methods_titled) : std::string(info(o.m).russian);
        save(o.svg, svg(subtitle(what, in), curves, in.epsil(), language::russian, warnings));
    }
    if (!o.plot.empty()) {
        origin s = start(o.m, in.lim1(), in.lim2());
        save(o.plot, method_svg(o.m, runs[0].ps, s.a, s.b, in.epsil(), warned(runs[0])));
    }

    table t = o.compare ? compare_table(in, runs) : passes_table(in, runs[0], o.errors);
    std::string out = written(o.shape, t);
    if (o.shape != format::text) {
        say_utf8(out);
    } else {
        say(out);
        // the dialogue's own result line, and its note
        if (!o.compare)
            show_reached(runs[0].r);
        if (!t.notes.empty())
            say((o.compare ? "\n" : "") + notes_text(t));
    }
    flush_output();
    return 0;
}
