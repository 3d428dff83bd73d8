#include "trace/figures.h"

#include "trace/plot.h"
#include "trace/svg.h"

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
// decimal commas, so the ends apart by a semicolon, and ε = 10⁻⁷; the
// start where --x0 gives it.
std::string subtitle(const std::string& what, const input& in)
{
    using drawing::number;
    return what + std::string(picture_interval) + "[" + number(in.lim1(), 9) + "; " + number(in.lim2(), 9)
           + "], ε = " + drawing::scientific(in.epsil()) + (in.x0 ? ", x₀ = " + number(*in.x0, 9) : "");
}

// What the table says of a run that did not plainly meet its accuracy,
// said under the picture's title too.
std::string warned(const input& in, const run_of& r)
{
    return warning(r.m, r.r, in.lim1(), in.lim2(), one_sign(in));
}

} // namespace

std::string convergence_picture(const input& in, const std::vector<run_of>& runs, bool compare)
{
    std::vector<curve> curves;
    std::vector<std::string> warnings;
    for (const auto& r : runs) {
        curves.push_back({std::string(info(r.m).russian), errors(r)});
        if (std::string w = warned(in, r); !w.empty())
            warnings.push_back(compare ? std::string(info(r.m).shown) + ": " + w : w);
    }
    std::string what = compare ? std::string(three_methods_titled) : std::string(info(runs[0].m).russian);
    return svg(subtitle(what, in), curves, in.epsil(), language::russian, warnings);
}

std::string method_picture(const input& in, const run_of& run)
{
    return method_svg(run.m, run.ps, run.o.a, run.o.b, in.epsil(), warned(in, run));
}
