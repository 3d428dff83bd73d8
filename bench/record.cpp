#include "record.h"

#include "floats.h"
#include "markers.h"
#include "proofs.h"
#include "roots/names.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace roots;

namespace {

std::string hex(u64 v)
{
    char s[24];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// A count with its digits in groups of three, sep between them.
std::string grouped(u64 v, const std::string& sep)
{
    std::string d = std::to_string(v), t;
    for (std::size_t k = 0; k < d.size(); ++k) {
        if (k && (d.size() - k) % 3 == 0)
            t += sep;
        t += d[k];
    }
    return t;
}

std::string ulps_text(std::int64_t ulps)
{
    if (ulps < 0)
        return "—";
    if (ulps >= (std::int64_t{1} << 40))
        return "NaN";
    return std::to_string(ulps);
}

std::string bound_text(const figures& f)
{
    if (f.met == 0)
        return "—";
    return std::isfinite(f.met_bound) ? fixed(static_cast<double>(f.met_bound), 3) : "none";
}

// The short table's body: each method over all its cases, dichotomy's
// ulps the worst over every interval.
// sep between the digit groups of a figure of five digits or more ("" for
// none): the Russian table writes 4 884 906 427 as its prose does.
std::string brief_table(const outcome& res, const std::string& sep)
{
    auto long_grouped = [&](const std::string& t) {
        if (sep.empty() || t.size() < 5 || t.find_first_not_of("0123456789") != std::string::npos)
            return t;
        return grouped(std::stoull(t), sep);
    };
    auto worst = dichotomy_worsts();
    std::ostringstream brief;
    for (std::size_t j = 0; j < n_epsil; ++j) {
        brief << "| " << epsil_texts[j];
        u64 unmet = 0;
        for (const auto& mi : methods) {
            figures sum;
            for (std::size_t s = 0; s < res.all.size(); ++s)
                if (res.all[s].m == mi.m)
                    sum.add(res.got[s][j]);
            unmet += sum.runs - sum.stops[0];
            brief << " | " << sum.worst_n() << " / " << sum.median_n() << " | "
                  << long_grouped(ulps_text(mi.m == method::dichotomy ? worst[j].ulps : sum.worst_ulps));
        }
        brief << " | " << long_grouped(std::to_string(unmet)) << " |\n";
    }
    return brief.str();
}

const char* const timing_from = "<!-- timing -->";
const char* const timing_to = "<!-- end of timing -->";

// The timing table: a row for each number of threads a full run was made
// on, this one's replacing any of the same number.
std::string timing_rows(const std::string& record, const outcome& res, unsigned threads)
{
    std::map<unsigned, std::string> rows;
    std::size_t a = record.find(timing_from), b = record.find(timing_to);
    if (a != std::string::npos && b != std::string::npos) {
        std::istringstream lines(record.substr(a, b - a));
        for (std::string line; std::getline(lines, line);) {
            unsigned n = 0;
            if (std::sscanf(line.c_str(), "| %u |", &n) == 1)
                rows[n] = line;
        }
    }
    rows[threads] = "| " + std::to_string(threads) + " | " + fixed(res.secs, 4) + " s | " + fixed(res.secs / 60, 3) + " min |";
    std::string t = "| threads | full run | |\n|---|---|---|\n";
    for (const auto& [n, row] : rows)
        t += row + "\n";
    return t;
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string worst_table()
{
    std::ostringstream t;
    t << "| epsil | worst ulps over every interval | reached by [lim1, lim2] | x | N | ulps of x |\n"
         "|---|---|---|---|---|---|\n"
      << std::setprecision(9);
    for (const auto& w : dichotomy_worsts())
        t << "| " << epsil_texts[w.j] << " | " << w.ulps << " | [" << w.lim1 << ", " << w.lim2 << "] | " << w.r.x
          << " | " << w.r.n << " | " << w.r_ulps << " |\n";
    return t.str();
}

} // namespace

std::string violations_text(const outcome& res)
{
    std::ostringstream listed;
    for (const auto& g : res.got)
        for (const auto& f : g)
            for (const auto& v : f.first)
                listed << "violation: " << v << '\n';
    for (const auto& v : res.through.first)
        listed << "violation: " << v << '\n';
    return listed.str();
}

std::string full_table(const outcome& res)
{
    std::ostringstream t;
    t << "| method | cases | epsil | runs | N worst | N median | test met | repeated value | two-value cycle | pass cap | "
         "worst ulps | worst error | largest bound when met |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t s = 0; s < res.all.size(); ++s)
        for (std::size_t j = 0; j < n_epsil; ++j) {
            const figures& f = res.got[s][j];
            method m = res.all[s].m;
            t << "| " << info(m).name << " | " << res.all[s].name << " | " << epsil_texts[j] << " | " << f.runs
              << " | " << f.worst_n() << " | " << f.median_n();
            for (u64 k : f.stops)
                t << " | " << k;
            t << " | " << ulps_text(f.worst_ulps) << " | "
              << (f.worst_ulps < 0 ? "—" : fixed(static_cast<double>(f.worst_err), 3)) << " | " << bound_text(f)
              << " |\n";
        }
    return t.str();
}

std::string record_text(const outcome& res, const options& o)
{
    std::ostringstream doc;
    doc << "# Verification of the three methods\n\n"
           "Written by `build/default/bench/verify --full` (sources `bench/verify.cpp` and the files it\n"
           "names), which makes every result below with the program's own code (the steps, the halving,\n"
           "the stop rule and the loop of `src/roots/passes.h`, which the method routines run) on every\n"
           "case below, on all the threads it is given. Do not edit it by hand.\n"
           "CI makes it again on every run and fails when it differs from this one in any figure (the\n"
           "timing table aside): a change that alters any result of any run, within its bound or not,\n"
           "changes the digests of the results below, and so needs a new full run.\n\n"
           "## Cases\n\n"
           "| method | cases | inputs | without the root | computed end signs say otherwise | reversed | digest of the results |\n"
           "|---|---|---|---|---|---|---|\n";
    for (std::size_t s = 0; s < res.all.size(); ++s) {
        const figures& f = res.got[s][0];
        bool dich = brackets(res.all[s].m);
        doc << "| " << info(res.all[s].m).name << " | " << res.all[s].name << " | " << f.runs << " | "
            << (dich ? std::to_string(f.rootless) : "—") << " | " << (dich ? std::to_string(f.misleading) : "—")
            << " | " << (dich ? std::to_string(f.reversed) : "—") << " | `" << hex(res.digests[s]) << "` |\n";
    }
    doc << "\nThe digest of a set is the sum, modulo 2^64, of a 64-bit mix of each input's index with its\n"
           "results at every accuracy (the bits of x, N and how it stopped); all of them together: `"
        << hex(digest_of(res.digests))
        << "`.\n\n"
           "An interval holds the root when it lies strictly between its ends. The computed signs of func\n"
           "at the ends say otherwise for an interval that holds the root while func rounds to the same\n"
           "sign at both ends, or that does not hold it while they differ; the first of them:\n\n";
    bool none = true;
    for (std::size_t s = 0; s < res.all.size(); ++s)
        for (u64 i : res.got[s][0].misled) {
            none = false;
            float lim1, lim2;
            res.all[s].at(i, lim1, lim2);
            doc << "- " << res.all[s].name << ": [" << std::setprecision(9) << lim1 << ", " << lim2 << "] ("
                << bits(lim1) << ", " << bits(lim2) << "), func " << func(lim1) << " and " << func(lim2) << '\n';
        }
    if (none)
        doc << "- none\n";
    doc << "\nEach at the accuracies ";
    for (std::size_t j = 0; j < n_epsil; ++j)
        doc << (j ? ", " : "") << epsil_texts[j];
    doc << " (read as floats, as the program reads them).\nThe sampled intervals are " << pairs
        << " accepted pairs (0 <= lim1 < 1, 0 < lim2 <= 1, either order), seed " << seed
        << ", each end drawn evenly among the floats or evenly in value, by turns; iteration and Newton start\n"
           "from them as their routines do.\n\n"
           "How the results are found: the program's steps make the passes, and its loop ends them,\n"
           "or its stop rule does, pass by pass, where noted; the verifier only chooses which runs it\n"
           "makes and which it shares. A run is made once at the accuracy -1, which no pass meets, keeping\n"
           "its passes, and the loop is run again over them at each accuracy. Simple iteration and\n"
           "Newton's method are maps of one float: from its third pass on, a run from x0 is the run begun\n"
           "at x1 = next(x0), one pass later; so each start costs its first pass (its second takes\n"
           "next(x1) from that run), and the run from each new x1 is made once and shared by the starts\n"
           "that reach it. Dichotomy's future is fixed by its interval and the sign of func at its left\n"
           "end: its halving runs on func's sign, read from func computed once at every float of [0, 1],\n"
           "and the run after the first pass is shared likewise. From lim1 = 0 no two inputs share a run,\n"
           "and the stop rule ends each pass by pass; to a lim2 that func is below 0 up to, the runs are\n"
           "one run per significand scaled by lim2's power of 2 (every value scales exactly, from 2^-125\n"
           "up), and the runs to the lowest and the highest such lim2 of every significand were made on\n"
           "their own too and were those scaled, pass for pass. Every 4096th input of each set, and the\n"
           "inputs checked through the routines (the first of each way to stop and an even sample of each\n"
           "set), were also run directly at each accuracy and gave bit for bit the same results; the\n"
           "method routines printed the result line of them. In all: "
        << res.runs << " runs; " << res.direct << " inputs also run directly at every accuracy; " << res.noted
        << " runs also through the method routines' printed output"
        << (o.stride == 1 ? std::string() : "; every " + std::to_string(o.stride) + "th float only") << ".\n\n"
        << "## Result\n\n";
    if (res.violations == 0)
        doc << "No violations. No run reached the 1000-pass cap; every error is within its proven bound, so\n"
               "every bound that roots-trace prints holds; the note \"Погрешность недостижима в одинарной\n"
               "точности\" was printed exactly when the stop test was not met, and the routines printed what\n"
               "their passes reached, in every run checked through them; dichotomy's worst figures are as\n"
               "proved below, each reached.\n\n";
    else
        doc << res.violations << " violations; the first of them:\n\n" << violations_text(res) << '\n';
    doc << "Per method, cases and accuracy: the passes N (worst and median); how the runs stopped; the worst\n"
           "distance of the result from the correctly rounded float root "
        << std::setprecision(9) << root_f << " (" << bits(root_f) << ", from ln(1 + sqrt 2) = "
        << "0.8813735870195430252... as a sum of two doubles), in ulps and as an error; and the largest error bound\n"
           "(`roots::bound`, as roots-trace prints it) of a run that met its test. Dichotomy's errors, ulps\n"
           "and bounds are over the intervals the proof covers, those whose computed end signs differ;\n"
           "the others count only for passes and stops. A repeated value of dichotomy is a midpoint that\n"
           "rounded onto an end of its interval.\n\n"
        << full_table(res)
        << "\n## Dichotomy's worst over every interval\n\n"
           "Over every accepted interval whose computed end signs differ, as proved below; each reached by\n"
           "the interval shown (run by the verifier):\n\n"
        << worst_table() << "\n## The bounds\n\n"
        << proofs << "\n## Timing\n\n"
        << "A full run, on as many threads (`taskset -c 0,1 ... --threads 2` for two cores):\n\n"
        << timing_from << '\n'
        << timing_rows("", res, o.threads) << timing_to << '\n';
    return doc.str();
}

void write_brief(const outcome& res, const std::string& top)
{
    const std::string rule = "|---|---|---|---|---|---|---|---|\n";
    const bool clean = res.violations == 0;
    std::string en = "| epsil | dichotomy: N worst / median | ulps | iteration: N worst / median | ulps | "
                     "Newton: N worst / median | ulps | runs not meeting the test |\n"
                     + rule + brief_table(res, "")
                     + "\nN: passes, worst and median; ulps: the worst distance from the correctly rounded root "
                       "(for dichotomy the worst over every interval whose computed end signs differ, proved "
                       "and reached). "
                     + (clean ? std::string("No run reached the 1000-pass cap, and the note was printed "
                                            "exactly when the test was not met. ")
                              : std::to_string(res.violations) + " violations. ")
                     + "Made by `build/default/bench/verify --full` over " + std::to_string(res.runs) + " runs.\n";
    // the Russian with its no-break spaces: before a dash, after a word of
    // one letter, between a number and its unit, inside a long number
    const std::string nb = "\u00a0";
    std::string ru = "| epsil | дихотомия: N наибольшее / медиана | ulp | простые итерации: N наибольшее / медиана | ulp | "
                     "Ньютон: N наибольшее / медиана | ulp | прогонов, где условие не выполнено |\n"
                     + rule + brief_table(res, nb) + "\nN" + nb + "— число итераций, наибольшее и" + nb + "медиана; ulp" + nb
                     + "— наибольшее расстояние от правильно округлённого корня в" + nb
                     + "единицах последнего разряда (для дихотомии" + nb
                     + "— наибольшее по всем отрезкам, где вычисленные знаки функции на концах различны: оно "
                       "доказано, и" + nb + "отрезок, на котором оно достигается, найден). "
                     + (clean ? "Ни один прогон не дошёл до предела в" + nb + "1000" + nb + "итераций, а" + nb
                                    + "сообщение о" + nb + "недостижимой погрешности выводилось ровно тогда, "
                                      "когда условие остановки не выполнено. "
                              : grouped(res.violations, nb) + " нарушений. ")
                     + "Получено командой `build/default/bench/verify --full` по" + nb + grouped(res.runs, nb)
                     + nb + "прогонам.\n";
    replace_between(top + "/README.md", "<!-- verification table -->", "<!-- end of verification table -->", en);
    replace_between(top + "/README.ru.md", "<!-- verification table -->", "<!-- end of verification table -->", ru);
}

void enter_time(const std::string& path, const outcome& res, unsigned threads)
{
    replace_between(path, timing_from, timing_to, timing_rows(read_all(path), res, threads));
}
