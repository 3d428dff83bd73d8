/*
 * Turns the command line into an `options` value, or ends the program with a message and a status.
 * `parsed` walks the arguments once: `operand` sets the operands apart, and each option is looked
 * up in `specs` and stored by `take` or `take_file`. Then it checks the combinations of options,
 * the number of operands, and last the numbers themselves. An empty string in `options` means that
 * the option was not given, so the setters refuse empty values. `misused` and `rejected` do not
 * return, and the code after a failed check relies on that.
 */
#include "trace/args.h"

#include "number/number.h"
#include "roots/interval.h"
#include "trace/files.h"
#include "trace/print.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace roots;

namespace {

// An argument's bytes, for the number reader.
struct argument {
    // Held by reference: the text must outlive the reader.
    const std::string& s;
    std::size_t at = 0;
    // The cast keeps bytes above 0x7F from turning negative, so that -1 means the end and nothing
    // else.
    int look() const { return at < s.size() ? static_cast<unsigned char>(s[at]) : -1; }
    int take() { return at < s.size() ? static_cast<unsigned char>(s[at++]) : -1; }
};

// ASCII letters and the Russian ones in lower case, for the method names.
std::string lower(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && i + 1 < s.size()) {
            // Capitals are D0 90 to D0 AF, but their small letters cross into the next lead byte:
            // П (D0 9F) becomes D0 BF, while Р (D0 A0) becomes D1 80. The index moves past the
            // second byte here, so the pair is consumed as one.
            unsigned char n = static_cast<unsigned char>(s[++i]);
            if (n >= 0x90 && n <= 0x9F) // А-П
                out += "\xD0", out += static_cast<char>(n + 0x20);
            else if (n >= 0xA0 && n <= 0xAF) // Р-Я
                out += "\xD1", out += static_cast<char>(n - 0x20);
            else if (n == 0x81) // Ё
                out += "\xD1\x91";
            else
                out += "\xD0", out += static_cast<char>(n);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<method> read_method(const std::string& s)
{
    std::string w = lower(s);
    // The text is lowered but the table is not, so its entries match only if written in lower
    // case. Numbers and names of all methods are tried before any word.
    for (const auto& i : methods)
        if (w == std::to_string(i.number) || w == i.name)
            return i.m;
    for (const auto& r : methods)
        if (w == r.word)
            return r.m;
    return std::nullopt;
}

// Each option: its long name, its one letter (or none), and what value
// it takes.
enum class takes { nothing, file, shape, number };
// The name is kept without its dashes, as `parsed` cuts it from the argument; a letter of 0 means
// there is none.
struct option_spec {
    std::string_view name;
    char letter;
    takes value;
};

// An option with a letter must take nothing, because `parsed` hands `take` a null value for
// letters.
constexpr option_spec specs[] = {
    {"compare", 'c', takes::nothing}, {"table", 't', takes::nothing}, {"errors", 'e', takes::nothing},
    {"csv", 0, takes::nothing},       {"format", 0, takes::shape},    {"svg", 0, takes::file},
    {"plot", 0, takes::file},         {"x0", 0, takes::number},       {"help", 'h', takes::nothing},
    {"version", 'V', takes::nothing},
};

// The largest start --x0 takes either way: e^x and e^(-x) are floats up
// to about 88.7, and beyond it the first pass is no number (bad_start
// says it).
constexpr float start_limit = 88;

// The formats' names as the usage errors list them: "text, csv … или latex".
std::string format_names()
{
    std::string s;
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        // A separator precedes each name but the first; the one before the last name is
        // `last_of_list`.
        if (i > 0)
            s += i + 1 == std::size(formats) ? std::string(last_of_list) : std::string(", ");
        s += formats[i].name;
    }
    return s;
}

// A negative number is an operand, whether it reads or not (an accuracy
// of -1, or -1e999 that is no number), and so are -inf and -nan, which
// are no number either, as inf and nan are not.
bool operand(const std::string& a)
{
    // An empty argument is an operand too: a[0] of an empty std::string is the null character, not
    // a dash.
    if (a == "-" || a[0] != '-')
        return true;
    if (a.size() > 1 && ((a[1] >= '0' && a[1] <= '9') || a[1] == '.' || a[1] == ','))
        return true;
    std::string rest = lower(a.substr(1));
    return rest == "inf" || rest == "infinity" || rest.rfind("nan", 0) == 0;
}

// The length of the UTF-8 character that starts at s[at], within s.
std::size_t character(const std::string& s, std::size_t at)
{
    unsigned char c = static_cast<unsigned char>(s[at]);
    // The lead byte gives the length: below 0xE0 two bytes, below 0xF0 three, else four; a stray
    // continuation byte counts as one. The loop cuts this short at the end of the text or at the
    // first byte that does not continue the character, so the result is at least 1 and a caller
    // stepping by it moves on.
    std::size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    for (std::size_t i = 1; i < n; ++i)
        if (at + i >= s.size() || (static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80)
            return i;
    return n;
}

// A file's name, as typed (bytes); given twice, the option is misused.
void take_file(options& o, const option_spec& s, const std::string& typed, const std::string& name)
{
    // Any file option other than svg lands in `plot`, so a third one in `specs` would need its own
    // case here.
    std::string& file = s.name == "svg" ? o.svg : o.plot;
    if (name.empty())
        misused(filled(needs_file, {{"o", typed}}));
    if (!file.empty())
        misused(filled(given_twice, {{"o", typed}, {"a", shown_name(file)}, {"b", shown_name(name)}}));
    file = name;
}

// The format of the output, named once: --csv names csv.
void take_format(options& o, std::string_view name, format f)
{
    // The name, not `shape`, tells whether a format was given, since `shape` starts as text. Hence
    // --csv followed by --format=csv is refused as well.
    if (!o.shape_named.empty())
        misused(filled(given_twice, {{"o", "--format"}, {"a", o.shape_named}, {"b", std::string(name)}}));
    o.shape_named = name;
    o.shape = f;
}

// Applies one option to `o`. `value` may be null only when the option takes nothing: it is not
// dereferenced before the return for that case. Help and version act as soon as they are met, so a
// wrong option before them is reported first and one after them is not looked at.
void take(options& o, const option_spec& s, const std::string* value)
{
    if (s.name == "help") {
        say(help_text);
        flush_output();
        std::exit(0);
    }
    if (s.name == "version") {
        say("roots-trace " ROOTS_VERSION "\n");
        flush_output();
        std::exit(0);
    }
    if (s.name == "compare")
        o.compare = true;
    else if (s.name == "table")
        o.table = true;
    else if (s.name == "errors")
        o.errors = true;
    else if (s.name == "csv")
        take_format(o, "csv", format::csv);
    if (s.value == takes::nothing)
        return;
    if (s.value == takes::number) {
        // An empty `x0` stands for an option not given, so an empty value has to be refused.
        if (value->empty())
            misused(std::string(needs_start));
        if (!o.x0.empty())
            misused(filled(given_twice, {{"o", "--x0"}, {"a", o.x0}, {"b", *value}}));
        o.x0 = *value;
        return;
    }
    if (s.value == takes::shape) {
        for (const auto& [name, f] : formats)
            if (*value == name) {
                take_format(o, name, f);
                return;
            }
        misused(filled(unknown_format, {{"f", *value}, {"list", format_names()}}));
    }
}

} // namespace

void misused(const std::string& what)
{
    complain("roots-trace: " + what + std::string(more_help));
    std::exit(2);
}

void rejected(const std::string& what)
{
    complain("roots-trace: " + what + "\n");
    std::exit(1);
}

std::optional<real> read_real(const std::string& s)
{
    argument in{s};
    number::chars t;
    float f = 0;
    // The number must reach the end of the text: in "1.5x" a byte is left to look at, and nothing
    // is returned.
    if (number::take_float(in, t, f) != number::got::number || in.look() >= 0)
        return std::nullopt;
    // The same characters are read again in double, not widened from `f`, so `d` keeps the digits
    // a float loses. It also tells a true 0 from a value such as 1e-60, which is 0 as a float
    // only.
    double d = std::strtod(t, nullptr);
    // not zero, and rounded to it
    if (f == 0 && d != 0)
        return std::nullopt;
    return real{f, d};
}

std::string not_read(const std::string& s)
{
    argument in{s};
    number::chars t;
    // Meant for a text `read_real` has refused: if it still reads as a number to its end, only the
    // range can be at fault.
    bool number = number::take_real(in, t) == number::got::number && in.look() < 0;
    return filled(number ? out_of_range : not_a_number, {{"a", s}});
}

options parsed(const command_line& line)
{
    const std::vector<std::string>& args = line.texts;
    options o;
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "/?") {
            say(help_text);
            flush_output();
            std::exit(0);
        }
        if (a == "--") {
            // Everything after "--" is an operand, even "-c".
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (operand(a)) {
            operands.push_back(a);
            continue;
        }
        if (a.rfind("--", 0) == 0) {
            auto eq = a.find('=');
            // For "--svg=a.svg" `eq` is 5, so the name is the 3 characters from position 2, and
            // the value later starts at 6.
            std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const option_spec* s = nullptr;
            for (const auto& sp : specs)
                if (sp.name == name)
                    s = &sp;
            if (!s)
                misused(filled(unknown_option, {{"o", a}}));
            std::string typed = "--" + name;
            if (s->value == takes::nothing) {
                if (eq != std::string::npos)
                    misused(filled(takes_no_value, {{"o", typed}}));
                take(o, *s, nullptr);
                continue;
            }
            // a file's name is the bytes typed: "--svg=" is ASCII in
            // every locale's set, so its value starts where the text's does
            const std::vector<std::string>& from = s->value == takes::file ? line.bytes : args;
            // Without "=", the next argument is the value whatever it looks like, so "--x0 -1"
            // works. The same index serves `texts` and `bytes`, which must therefore run in
            // parallel.
            std::string value;
            if (eq != std::string::npos)
                value = from[i].substr(eq + 1);
            else if (i + 1 < args.size())
                value = from[++i];
            else
                misused(s->value == takes::file     ? filled(needs_file, {{"o", typed}})
                        : s->value == takes::number ? std::string(needs_start)
                                                    : filled(needs_format, {{"list", format_names()}}));
            if (s->value == takes::file)
                take_file(o, *s, typed, value);
            else
                take(o, *s, &value);
            continue;
        }
        // letters after one dash, each an option that takes no value
        for (std::size_t j = 1; j < a.size();) {
            // Stepping by whole characters lets the message quote a complete one: "-tж" sets the
            // table, then reports "-ж".
            std::size_t n = character(a, j);
            const option_spec* s = nullptr;
            for (const auto& sp : specs)
                if (sp.letter && n == 1 && sp.letter == a[j])
                    s = &sp;
            if (!s)
                misused(filled(unknown_option, {{"o", "-" + a.substr(j, n)}}));
            take(o, *s, nullptr);
            j += n;
        }
    }

    // Conflicts are checked once all options are read, so their order on the command line does not
    // matter.
    if (o.compare && o.table)
        misused(filled(not_together, {{"a", "--compare"}, {"b", "--table"}}));
    if (o.compare || o.table) {
        if (o.errors)
            misused(filled(one_method_only, {{"o", "--errors"}}));
        if (!o.plot.empty())
            misused(filled(one_method_only, {{"o", "--plot"}}));
        if (!o.x0.empty())
            misused(filled(one_method_only, {{"o", "--x0"}}));
    }
    if (o.table && !o.svg.empty())
        misused(filled(not_together, {{"a", "--svg"}, {"b", "--table"}}));
    if (!o.svg.empty() && !o.plot.empty() && same_file(o.svg, o.plot))
        misused(filled(one_file_twice,
                       {{"a", "--svg"}, {"b", "--plot"}, {"f", shown_name(o.svg)}, {"g", shown_name(o.plot)}}));

    // A table needs the two ends of the interval, its accuracies being optional; a comparison
    // needs the ends and one accuracy; a single method needs its name before those three.
    std::size_t want = o.table ? 2 : o.compare ? 3 : 4;
    if (operands.size() < want)
        misused(std::string(o.table ? too_few_table : o.compare ? too_few_compare : too_few));
    if (!o.table && operands.size() > want)
        misused(filled(one_too_many, {{"a", operands[want]}}));
    std::size_t first = 0;
    if (!o.compare && !o.table) {
        auto m = read_method(operands[0]);
        if (!m)
            misused(filled(unknown_method, {{"m", operands[0]}}));
        o.m = *m;
        first = 1;
        if (brackets(o.m) && !o.x0.empty())
            misused(std::string(no_start_for_halving));
    }
    // Numbers are read after the usage checks, so a misuse (status 2) is reported before a bad
    // number (status 1). The count checked above guarantees two reals for a table and three
    // otherwise, which the indexing below relies on.
    std::vector<real> reals;
    for (std::size_t i = first; i < operands.size(); ++i) {
        auto v = read_real(operands[i]);
        if (!v)
            rejected(not_read(operands[i]));
        reals.push_back(*v);
    }
    o.in.a = reals[0];
    o.in.b = reals[1];
    if (o.table) {
        for (std::size_t i = 2; i < reals.size(); ++i)
            o.epsils.push_back(reals[i].f);
        if (o.epsils.empty())
            o.epsils = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f};
        // `epsils` is never empty here, thanks to the default list. Both members of `e` get the
        // first accuracy as a float.
        o.in.e = {o.epsils[0], o.epsils[0]};
    } else {
        o.in.e = reals[2];
    }
    if (!accepted(o.in.lim1(), o.in.lim2()))
        rejected(std::string(bad_interval));
    if (!o.x0.empty()) {
        auto v = read_real(o.x0);
        if (!v)
            rejected(not_read(o.x0));
        // beyond, e^|x| is no float, and the first pass is no number
        if (!(std::fabs(v->f) <= start_limit))
            rejected(std::string(bad_start));
        // Only the float reading of the start is kept.
        o.in.x0 = v->f;
    }
    return o;
}
