// roots-trace: the methods of roots, pass by pass. The float figures are
// the program's own (solve() and show_reached() of src/roots/); the double ones
// of --compare are for contrast only.

#include "roots/roots.h"
#include "trace/args.h"
#include "trace/figures.h"
#include "trace/files.h"
#include "trace/print.h"
#include "trace/rows.h"
#include "trace/writers.h"

#include <clocale>
#include <cmath>

using namespace roots;

int main(int argc, char** argv)
{
    open_output();
    options o = parsed(arguments(argc, argv));
    const input& in = o.in;

    if (o.table) {
        table t = accuracies_table(in, o.epsils);
        if (screen(o.shape))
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

    // the pictures first, all written or none, before anything is shown
    std::vector<output_file> files;
    if (!o.svg.empty())
        files.push_back({o.svg, convergence_picture(in, runs, o.compare)});
    if (!o.plot.empty())
        files.push_back({o.plot, method_picture(in, runs[0])});
    if (std::string why = write_files(files); !why.empty())
        rejected(why);

    table t = o.compare ? compare_table(in, runs) : passes_table(in, runs[0], o.errors);
    std::string out = written(o.shape, t);
    if (!screen(o.shape)) {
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
