// roots-trace: the methods of roots, pass by pass. The float figures are
// the program's own (solve() and report() of src/roots/); the double ones
// of --compare are a replica in double, for contrast only.

#include "number/number.h"
#include "roots/interval.h"
#include "roots/names.h"
#include "roots/root.h"
#include "roots/roots.h"
#include "trace/contrast.h"
#include "trace/svg.h"
#include "trace/text.h"
#include "trace/texts.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <getopt.h>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using number::chars;
using number::got;
using number::take_real;
using namespace roots;

namespace {


// A float written so that no two floats print alike: 9 significant digits.
// (a stream, as the result line's numbers: the same digits on Windows)
std::string num(double v, int digits = 9)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}

// Pads s to width characters (not bytes: the Russian letters are two).
std::string pad(const std::string& s, std::size_t width)
{
    std::size_t chars = 0;
    for (char c : s)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars >= width ? s + " " : s + std::string(width - chars, ' ');
}

// A usage error: the word, a hint, status 2.
[[noreturn]] void misused(const std::string& what)
{
    complain("roots-trace: " + what + "\nПодробнее: roots-trace --help\n");
    std::exit(2);
}

// A number the program cannot take: status 1.
[[noreturn]] void rejected(const std::string& what)
{
    complain("roots-trace: " + what + "\n");
    std::exit(1);
}

// A number as the dialogue reads it (dialogue/number.h), the whole
// argument, not too large for a float. The same text is also read in
// double, for the contrast.
struct real {
    float f;
    double d;
};

// An argument's bytes, for the number reader.
struct argument {
    const std::string& s;
    std::size_t at = 0;
    int look() const { return at < s.size() ? static_cast<unsigned char>(s[at]) : -1; }
    int take() { return at < s.size() ? static_cast<unsigned char>(s[at++]) : -1; }
};

std::optional<real> read_real(const std::string& s)
{
    argument in{s};
    chars t;
    if (take_real(in, t) != got::number || in.look() >= 0)
        return std::nullopt;
    float f = std::strtof(t, nullptr);
    if (std::isinf(f))
        return std::nullopt;
    return real{f, std::strtod(t, nullptr)};
}

// ASCII letters and the Russian ones in lower case, for the method names.
std::string lower(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && i + 1 < s.size()) {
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
    for (const auto& i : methods)
        if (w == std::to_string(i.number) || w == i.name)
            return i.m;
    for (const auto& r : methods)
        if (w == r.word)
            return r.m;
    return std::nullopt;
}

const char* stop_word(stop how)
{
    switch (how) {
    case stop::met:
        return "выполнено";
    case stop::repeated:
        return "повтор";
    case stop::cycle:
        return "цикл";
    default:
        return "предел";
    }
}

struct input {
    float lim1, lim2, epsil;
    real a, b, e;
};

// The input as the tables show it; the picture shows epsil shorter.
std::string interval(const input& in, int epsil_digits = 9)
{
    return "[" + num(in.lim1) + ", " + num(in.lim2) + "], epsil = " + num(in.epsil, epsil_digits);
}

// For dichotomy: whether f, as computed, has one sign at both ends. Then
// no half keeps a change of sign, and the midpoints run to b.
bool one_sign(const input& in)
{
    return static_cast<double>(func(in.lim1)) * func(in.lim2) > 0;
}

void say_one_sign(const input& in)
{
    say("Вычисленные значения f на обоих концах отрезка одного знака: f(a) = " + num(func(in.lim1))
        + ", f(b) = " + num(func(in.lim2))
        + ".\nУсловие f(a)·f(b) < 0 не выполнено: метод неприменим"
          " (середины сходятся к концу b).\n");
}

std::string stop_line(method m, const reached& r, float before)
{
    std::string unmet = "; условие d ≤ epsil не выполнено.\n";
    switch (r.how) {
    case stop::met:
        return "Остановка: на итерации " + std::to_string(r.n) + " выполнено условие d ≤ epsil (d = " + num(r.d)
               + ").\n";
    case stop::repeated:
        if (m == method::dichotomy)
            return "Остановка: новая середина совпала с концом отрезка, и отрезок больше не сужается" + unmet;
        return "Остановка: новое приближение совпало с предыдущим" + unmet;
    case stop::cycle:
        return "Остановка: приближения зациклились — чередуются значения " + num(before) + " и " + num(r.x) + unmet;
    default:
        return "Остановка: достигнут предел в " + std::to_string(max_passes) + " итераций" + unmet;
    }
}

// The picture, into a file opened before anything was shown.
struct picture {
    const char* name = nullptr;
    std::ofstream file;
};

void write_svg(picture& p, const std::string& subtitle, const std::vector<curve>& curves, double epsil)
{
    if (!p.name)
        return;
    p.file << svg(subtitle, curves, epsil);
    p.file.close();
    if (!p.file)
        rejected("не удалось записать " + std::string(p.name) + ": " + std::strerror(errno));
}

std::vector<double> errors(const std::vector<pass>& ps)
{
    std::vector<double> e;
    for (const auto& p : ps)
        e.push_back(std::fabs(p.x - root));
    return e;
}

void trace(method m, const input& in, bool csv, picture& pic)
{
    std::vector<pass> ps;
    reached r = solve(m, in.lim1, in.lim2, in.epsil, [&](const pass& p) { ps.push_back(p); });
    bool halving = m == method::dichotomy;
    if (csv) {
        say_utf8(halving ? "k,a,b,x,f(x),d\n" : "k,x,f(x),d\n");
        for (const auto& p : ps)
            say_utf8(std::to_string(p.n) + "," + (halving ? num(p.a) + "," + num(p.b) + "," : "") + num(p.x) + ","
                     + num(func(p.x)) + "," + num(p.d) + "\n");
    } else {
        std::string head = std::string(info(m).heading) + " на отрезке " + interval(in);
        if (!halving)
            head += ", x0 = " + num(start(m, in.lim1, in.lim2).a);
        say(head + "\n\n");
        say(pad("   k", 6) + (halving ? pad("a", 17) + pad("b", 17) : "") + pad("x", 17) + pad("f(x)", 17) + "d\n");
        for (const auto& p : ps)
            say(pad(std::string(4 - std::min<std::size_t>(3, std::to_string(p.n).size()), ' ') + std::to_string(p.n),
                    6)
                + (halving ? pad(num(p.a), 17) + pad(num(p.b), 17) : "") + pad(num(p.x), 17)
                + pad(num(func(p.x)), 17) + num(p.d) + "\n");
        // the dialogue's own result line, and its note
        report(m, in.lim1, in.lim2, in.epsil);
        say(stop_line(m, r, ps.size() > 1 ? ps[ps.size() - 2].x : r.x));
        if (halving && one_sign(in))
            say_one_sign(in);
    }
    write_svg(pic, std::string(info(m).russian) + ", отрезок " + interval(in, 6),
              {{std::string(info(m).russian), errors(ps)}}, in.epsil);
}

void compare(const input& in, bool csv, picture& pic)
{
    std::vector<curve> curves;
    if (csv)
        say_utf8("метод,x,f(x),N,остановка,погрешность,x_double,N_double\n");
    else
        say("Три метода на отрезке " + interval(in) + "; x* = ln(1 + √2) = " + num(root, 17) + "\n\n"
            + pad("метод", 18) + pad("x", 15) + pad("f(x)", 17) + pad("N", 6) + pad("остановка", 11)
            + pad("погрешность", 16) + pad("x в double", 21) + "N в double\n");
    for (const auto& i : methods) {
        std::vector<pass> ps;
        reached r = solve(i.m, in.lim1, in.lim2, in.epsil, [&](const pass& p) { ps.push_back(p); });
        reached_in<double> rd = solve_double(i.m, in.a.d, in.b.d, in.e.d);
        const auto& name = info(i.m);
        std::string err = num(std::fabs(r.x - root));
        if (csv)
            say_utf8(std::string(name.word) + "," + num(r.x) + "," + num(func(r.x)) + "," + std::to_string(r.n) + ","
                     + stop_word(r.how) + "," + err + "," + num(rd.x, 17) + "," + std::to_string(rd.n) + "\n");
        else
            say(pad(std::string(name.shown), 18) + pad(num(r.x), 15) + pad(num(func(r.x)), 17)
                + pad(std::to_string(r.n), 6) + pad(stop_word(r.how), 11) + pad(err, 16) + pad(num(rd.x, 17), 21)
                + std::to_string(rd.n) + "\n");
        curves.push_back({std::string(name.russian), errors(ps)});
    }
    if (!csv && one_sign(in)) {
        say("\n");
        say_one_sign(in);
    }
    write_svg(pic, "три метода, отрезок " + interval(in, 6), curves, in.epsil);
}

} // namespace

int main(int argc, char** argv)
{
    open_output();
    std::vector<std::string> args = arguments(argc, argv);
    std::vector<char*> av;
    for (auto& a : args)
        av.push_back(a.data());
    av.push_back(nullptr);
    int ac = static_cast<int>(args.size());

    bool csv = false, cmp = false;
    const char* svg_file = nullptr;
    std::vector<std::string> operands;
    const option longs[] = {{"compare", no_argument, nullptr, 'c'}, {"csv", no_argument, nullptr, 'C'},
                            {"svg", required_argument, nullptr, 's'}, {"help", no_argument, nullptr, 'h'},
                            {"version", no_argument, nullptr, 'V'}, {nullptr, 0, nullptr, 0}};
    opterr = 0;
    // Options and operands in any order; a negative number is an operand
    // (an accuracy of -1), and so is everything after "--".
    while (optind < ac) {
        std::string a = av[optind];
        if (a == "/?") {
            say(help_text);
            return 0;
        }
        if (a == "--") {
            operands.insert(operands.end(), args.begin() + optind + 1, args.end());
            break;
        }
        if (a == "-" || a[0] != '-' || read_real(a)) {
            operands.push_back(a);
            ++optind;
            continue;
        }
        int c = getopt_long(ac, av.data(), "+:chV", longs, nullptr);
        switch (c) {
        case 'c':
            cmp = true;
            break;
        case 'C':
            csv = true;
            break;
        case 's':
            svg_file = optarg;
            break;
        case 'h':
            say(help_text);
            return 0;
        case 'V':
            say("roots-trace " ROOTS_VERSION "\n");
            return 0;
        case ':':
            misused("параметру " + std::string(av[optind - 1]) + " нужно имя файла");
        case '?':
            misused("неизвестный параметр «"
                    + (optopt ? "-" + std::string(1, static_cast<char>(optopt)) : std::string(av[optind - 1])) + "»");
        default:
            misused("неизвестный параметр «" + a + "»");
        }
    }

    std::size_t want = cmp ? 3 : 4;
    if (operands.size() < want)
        misused(cmp ? "не хватает аргументов: нужны A B EPSIL" : "не хватает аргументов: нужны МЕТОД A B EPSIL");
    if (operands.size() > want)
        misused("лишний аргумент «" + operands[want] + "»");
    std::optional<method> m;
    if (!cmp) {
        m = read_method(operands[0]);
        if (!m)
            misused("неизвестный метод «" + operands[0] + "»: нужен 1, 2, 3 или имя метода");
    }
    input in{};
    real* reals[] = {&in.a, &in.b, &in.e};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& s = operands[want - 3 + i];
        auto v = read_real(s);
        if (!v)
            rejected("«" + s + "» — не число");
        *reals[i] = *v;
    }
    in.lim1 = in.a.f;
    in.lim2 = in.b.f;
    in.epsil = in.e.f;
    // the dialogue's rule
    if (!accepted(in.lim1, in.lim2))
        rejected("ошибка в указании интервала: нужно 0 ≤ A < 1 и 0 < B ≤ 1");

    picture pic;
    if (svg_file) {
        pic.name = svg_file;
        pic.file.open(svg_file, std::ios::binary);
        if (!pic.file)
            rejected("не удалось открыть " + std::string(svg_file) + ": " + std::strerror(errno));
    }
    if (cmp)
        compare(in, csv, pic);
    else
        trace(*m, in, csv, pic);
    flush_output();
    return 0;
}
