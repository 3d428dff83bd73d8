// The page's glue: the case as typed into the page's fields, and back
// everything roots-trace shows of it, made by the same code: the passes
// with their errors (--errors), the three methods (--compare), the table
// over accuracies (--table), each in every format, the result line as
// roots prints it, and the pictures (--svg, --plot).
//
// The page writes the case, a field a line (the method, a, b, epsil), into
// the buffer that request() gives, calls answer() and reads its sections
// (answer_size() bytes):
// each is 0x1E, its name, 0x1F, and its bytes. Where a field cannot be
// taken, the answer is only the programs' messages, one section a field
// ("error.a" and so on).

#include "roots/interval.h"
#include "roots/roots.h"
#include "trace/args.h"
#include "trace/figures.h"
#include "trace/writers.h"

#include <iostream>
#include <sstream>

using namespace roots;

namespace {

std::string request_text; // the case, as the page wrote it
std::string answer_text;  // what answer() made of it, until the next call

void section(const std::string& name, const std::string& bytes)
{
    answer_text += '\x1E' + name + '\x1F' + bytes;
}

// A method as roots-trace names it (the page gives its word in lower case).
std::optional<method> method_named(const std::string& s)
{
    for (const auto& i : methods)
        if (s == std::to_string(i.number) || s == i.name || s == i.word)
            return i.m;
    return std::nullopt;
}

// The table for the page's own layout: a line for its head, the columns'
// names, whether each is numeric, each row and each note; the cells
// spelled as the text table spells them.
std::string grid(const table& t)
{
    std::string out;
    for (const auto& h : t.head)
        out += "h\t" + h + "\n";
    std::vector<std::size_t> cols;
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (!t.columns[i].machine_only)
            cols.push_back(i);
    auto line = [&](char tag, auto text_of) {
        out += tag;
        for (std::size_t i : cols)
            out += "\t" + text_of(i);
        out += "\n";
    };
    line('c', [&](std::size_t i) { return std::string(t.columns[i].name.text); });
    line('k', [&](std::size_t i) {
        for (const auto& r : t.rows)
            if (r[i].k == cell::count || r[i].k == cell::number)
                return std::string("n");
        return std::string("t");
    });
    for (const auto& r : t.rows)
        line('r', [&](std::size_t i) { return spelled(format::text, r[i]); });
    for (const auto& n : t.notes)
        out += "n\t" + n + "\n";
    return out;
}

// The table in each format; text as roots-trace prints it, with what
// follows it there.
void tables(const std::string& name, const table& t, const std::string& text)
{
    for (const auto& [shape, f] : formats)
        section(name + "." + std::string(shape), screen(f) ? text : written(f, t));
    section(name + ".grid", grid(t));
}

// The result line and its note as roots prints them.
std::string result_line(const reached& r)
{
    std::ostringstream s;
    std::streambuf* was = std::cout.rdbuf(s.rdbuf());
    show_reached(r);
    std::cout.rdbuf(was);
    return s.str();
}

// The case as roots-trace takes it from its command line, once the
// fields are known to be right (a wrong one would end the module).
options taken(std::vector<std::string> args)
{
    args.insert(args.begin(), "roots-trace");
    // the page names no file: the texts are the bytes
    return parsed({args, args});
}

// roots-trace --errors M A B E, --compare A B E and --table A B.
void answer_case(const std::vector<std::string>& f)
{
    options o = taken({"--errors", "--", f[0], f[1], f[2], f[3]});
    const input& in = o.in;
    section("m", std::to_string(info(o.m).number));
    run_of one = traced(o.m, in, in.epsil());
    table passes = passes_table(in, one, o.errors);
    std::string line = result_line(one.r);
    tables("one", passes, written(format::text, passes) + line + notes_text(passes));
    section("one.line", line);
    section("one.svg", convergence_picture(in, {one}, false));
    section("one.plot", method_picture(in, one));

    std::vector<run_of> runs;
    for (const auto& i : methods)
        runs.push_back(traced(i.m, in, in.epsil()));
    table three = compare_table(in, runs);
    tables("compare", three,
           written(format::text, three) + (three.notes.empty() ? "" : "\n" + notes_text(three)));
    section("compare.svg", convergence_picture(in, runs, true));

    options over = taken({"--table", "--", f[1], f[2]});
    table accuracies = accuracies_table(over.in, over.epsils);
    tables("table", accuracies, written(format::text, accuracies) + "\n" + notes_text(accuracies));
}

} // namespace

extern "C" {

// Room for a case of size bytes, which the page writes there.
__attribute__((export_name("request"))) char* request(int size)
{
    request_text.assign(static_cast<std::size_t>(size), '\0');
    return request_text.data();
}

// The answer to the case in the request; answer_size() gives its length.
__attribute__((export_name("answer"))) const char* answer()
{
    answer_text.clear();
    std::vector<std::string> fields;
    std::istringstream lines(request_text);
    for (std::string f; std::getline(lines, f);)
        fields.push_back(f);
    fields.resize(4);

    auto m = method_named(fields[0]);
    if (!m)
        section("error.m", filled(unknown_method, {{"m", fields[0]}}));
    std::optional<real> v[3];
    const char* tags[] = {"error.a", "error.b", "error.e"};
    for (int i = 0; i < 3; ++i) {
        v[i] = read_real(fields[i + 1]);
        if (!v[i])
            section(tags[i], not_read(fields[i + 1]));
    }
    if (v[0] && v[1] && !accepted(v[0]->f, v[1]->f)) {
        // the end that is out of its range: either may be, or both
        if (!accepted(v[0]->f, 1))
            section("error.a", std::string(bad_interval));
        if (!accepted(0, v[1]->f))
            section("error.b", std::string(bad_interval));
    }
    if (answer_text.empty())
        answer_case(fields);
    return answer_text.data();
}

// The methods as the menu numbers them: a line each, its number, its
// English word and its title, apart by tabs, in the answer's one section
// "names".
__attribute__((export_name("names"))) const char* names()
{
    answer_text.clear();
    std::string lines;
    for (const auto& i : methods)
        lines += std::to_string(i.number) + "\t" + std::string(i.name) + "\t" + std::string(i.heading) + "\n";
    section("names", lines);
    return answer_text.data();
}

__attribute__((export_name("answer_size"))) int answer_size()
{
    return static_cast<int>(answer_text.size());
}

} // extern "C"
