#include "trace/writers.h"

#include <algorithm>

namespace {

// Characters, not bytes: a Russian letter is two bytes, a subscript three.
std::size_t width(const std::string& s)
{
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string padded(const std::string& s, std::size_t w, bool right = false)
{
    std::string fill(w > width(s) ? w - width(s) : 0, ' ');
    return right ? fill + s : s + fill;
}

// The mantissa and the exponent of a number as the stream writes it.
struct parts {
    std::string mantissa;
    std::string exponent; // without leading zeros, "-7"; empty when none
};

parts split(const cell& c)
{
    std::string s = c.k == cell::count ? std::to_string(static_cast<long long>(c.v)) : num(c.v, c.digits);
    auto e = s.find('e');
    if (e == std::string::npos)
        return {s, ""};
    std::string exp = s.substr(e + 1);
    bool minus = exp[0] == '-';
    exp = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return {s.substr(0, e), (minus ? "-" : "") + exp};
}

std::string comma(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string superscript(const std::string& exp)
{
    static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out;
    for (char c : exp)
        out += c == '-' ? "⁻" : digits[c - '0'];
    return out;
}

bool numeric(const table& t, std::size_t col)
{
    for (const auto& r : t.rows)
        if (r[col].k == cell::count || r[col].k == cell::number)
            return true;
    return false;
}

std::vector<std::size_t> shown_columns(const table& t, bool machine)
{
    std::vector<std::size_t> cols;
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (machine || !t.columns[i].machine_only)
            cols.push_back(i);
    return cols;
}

std::string text_table(const table& t)
{
    auto cols = shown_columns(t, false);
    std::vector<std::size_t> w(t.columns.size(), 0);
    for (std::size_t i : cols) {
        w[i] = width(std::string(t.columns[i].name.text));
        for (const auto& r : t.rows)
            w[i] = std::max(w[i], width(spelled(format::text, r[i])));
    }
    // the pass number right-aligned, the rest to the left
    bool first_right = !t.rows.empty() && t.rows[0][0].k == cell::count;
    if (first_right)
        w[0] = std::max<std::size_t>(w[0], 4);
    std::string out;
    for (const auto& h : t.head)
        out += h + "\n";
    if (!t.head.empty())
        out += "\n";
    auto line = [&](auto text_of) {
        std::string l;
        for (std::size_t j = 0; j < cols.size(); ++j) {
            std::size_t i = cols[j];
            std::string s = text_of(i);
            bool last = j + 1 == cols.size();
            l += last ? s : padded(s, w[i], i == 0 && first_right) + "  ";
        }
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        return l + "\n";
    };
    out += line([&](std::size_t i) { return std::string(t.columns[i].name.text); });
    for (const auto& r : t.rows)
        out += line([&](std::size_t i) { return spelled(format::text, r[i]); });
    return out;
}

// A CSV field: quoted when it holds the separator, a quote or a line end.
std::string field(const std::string& s, char sep)
{
    if (s.find_first_of(std::string(1, sep) + "\"\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string csv_table(format f, const table& t)
{
    char sep = f == format::csv_ru ? ';' : ',';
    // as a spreadsheet writes UTF-8 for one: with the byte order mark
    std::string out = f == format::csv_ru ? "\xEF\xBB\xBF" : "";
    auto cols = shown_columns(t, true);
    for (std::size_t j = 0; j < cols.size(); ++j)
        out += (j ? std::string(1, sep) : "") + field(std::string(t.columns[cols[j]].name.csv), sep);
    out += "\n";
    for (const auto& r : t.rows) {
        for (std::size_t j = 0; j < cols.size(); ++j)
            out += (j ? std::string(1, sep) : "") + field(spelled(f, r[cols[j]]), sep);
        out += "\n";
    }
    return out;
}

std::string markdown_escaped(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c == '|' || c == '*' || c == '_' || c == '\\' || c == '<' || c == '[' || c == ']' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

std::string markdown_table(const table& t)
{
    std::string out;
    for (const auto& h : t.head)
        out += markdown_escaped(h) + "\n\n";
    auto cols = shown_columns(t, false);
    std::string rule = "|";
    out += "|";
    for (std::size_t i : cols) {
        out += " " + markdown_escaped(t.columns[i].name.text) + " |";
        rule += numeric(t, i) ? " ---: |" : " :--- |";
    }
    out += "\n" + rule + "\n";
    for (const auto& r : t.rows) {
        out += "|";
        for (std::size_t i : cols)
            out += " " + markdown_escaped(spelled(format::markdown, r[i])) + " |";
        out += "\n";
    }
    for (const auto& n : t.notes)
        out += "\n" + markdown_escaped(n) + "\n";
    return out;
}

// Text for LaTeX under T2A: its special characters escaped, and the signs
// that T2A lacks written in mathematics.
std::string tex_escaped(std::string_view s)
{
    static const std::pair<std::string_view, std::string_view> signs[] = {
        {"\\", "\\textbackslash{}"}, {"{", "\\{"}, {"}", "\\}"}, {"$", "\\$"}, {"&", "\\&"}, {"#", "\\#"},
        {"%", "\\%"}, {"_", "\\_"}, {"^", "\\^{}"}, {"~", "\\(\\sim\\)"}, {"<=", "\\(\\le\\)"},
        {"≤", "\\(\\le\\)"}, {"≥", "\\(\\ge\\)"}, {"<", "\\(<\\)"},
        {">", "\\(>\\)"}, {"|", "\\(|\\)"}, {"−", "\\(-\\)"}, {"√", "\\(\\surd\\)"}, {"⌈", "\\(\\lceil\\)"},
        {"⌉", "\\(\\rceil\\)"}, {"·", "\\(\\cdot\\)"}, {"φ′", "\\(\\varphi'\\)"}, {"φ", "\\(\\varphi\\)"},
        {"₁", "\\(_1\\)"}, {"₂", "\\(_2\\)"}, {"ᴺ⁻¹", "\\(^{N-1}\\)"}, {"ᴺ", "\\(^N\\)"}, {"ₖ₋₁", "\\(_{k-1}\\)"},
        {"ₖ", "\\(_k\\)"}, {"²", "\\(^2\\)"}, {"≈", "\\(\\approx\\)"}, {"*", "\\(^*\\)"},
    };
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        bool done = false;
        for (const auto& [from, to] : signs) {
            if (s.substr(at, from.size()) == from) {
                out += to;
                at += from.size();
                done = true;
                break;
            }
        }
        if (!done)
            out += s[at++];
    }
    return out;
}

std::string latex_table(const table& t)
{
    std::string out;
    for (const auto& h : t.head)
        out += "% " + h + "\n";
    auto cols = shown_columns(t, false);
    out += "\\begin{tabular}{";
    for (std::size_t i : cols)
        out += numeric(t, i) ? "r" : "l";
    out += "}\n\\hline\n";
    for (std::size_t j = 0; j < cols.size(); ++j)
        out += (j ? " & " : "") + std::string(t.columns[cols[j]].name.tex);
    out += " \\\\\n\\hline\n";
    for (const auto& r : t.rows) {
        for (std::size_t j = 0; j < cols.size(); ++j)
            out += (j ? " & " : "") + spelled(format::latex, r[cols[j]]);
        out += " \\\\\n";
    }
    out += "\\hline\n\\end{tabular}\n";
    for (const auto& n : t.notes)
        out += "\n" + tex_escaped(n) + "\n";
    return out;
}

} // namespace

std::string spelled(format f, const cell& c)
{
    if (c.k == cell::none)
        return f == format::csv || f == format::csv_ru ? "" : f == format::latex ? "---" : "—";
    if (c.k == cell::word)
        return f == format::latex ? tex_escaped(c.text) : c.text;
    if (f == format::text || f == format::csv || c.k == cell::count)
        return c.k == cell::count ? std::to_string(static_cast<long long>(c.v)) : num(c.v, c.digits);
    parts p = split(c);
    std::string m = comma(p.mantissa);
    switch (f) {
    case format::csv_ru:
        return m + (p.exponent.empty() ? "" : "E" + p.exponent);
    case format::markdown:
        return m + (p.exponent.empty() ? "" : "·10" + superscript(p.exponent));
    default: {
        // a comma in braces, so that mathematics sets it as a decimal one
        std::string tex;
        for (char ch : m)
            tex += ch == ',' ? std::string("{,}") : std::string(1, ch);
        return "$" + tex + (p.exponent.empty() ? "" : "\\cdot10^{" + p.exponent + "}") + "$";
    }
    }
}

std::string written(format f, const table& t)
{
    switch (f) {
    case format::text:
        return text_table(t);
    case format::csv:
    case format::csv_ru:
        return csv_table(f, t);
    case format::markdown:
        return markdown_table(t);
    default:
        return latex_table(t);
    }
}

std::string notes_text(const table& t)
{
    std::string out;
    for (const auto& n : t.notes)
        out += n + "\n";
    return out;
}
