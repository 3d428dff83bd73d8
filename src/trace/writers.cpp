#include "trace/writers.h"

#include "trace/svg.h"

#include <algorithm>
#include <string>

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

parts split_printed(const std::string& s)
{
    auto e = s.find('e');
    if (e == std::string::npos)
        return {s, ""};
    std::string exp = s.substr(e + 1);
    bool minus = exp[0] == '-';
    exp = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return {s.substr(0, e), (minus ? "-" : "") + exp};
}

parts split(const cell& c)
{
    return split_printed(c.k == cell::count ? std::to_string(static_cast<long long>(c.v)) : num(c.v, c.digits));
}

std::string comma(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// A number as printed ("-1.5e-07") in the Russian notation: its sign, its
// mantissa with a decimal comma, its exponent, and whether it is a power
// of ten alone, as a course writes an accuracy: 10⁻⁸.
struct russian_parts {
    bool minus;
    std::string m;
    std::string exponent;
    bool power;
};

russian_parts russian(const std::string& printed)
{
    bool minus = !printed.empty() && printed[0] == '-';
    parts p = split_printed(printed.substr(minus ? 1 : 0));
    std::string m = comma(p.mantissa);
    return {minus, m, p.exponent, m == "1" && !p.exponent.empty()};
}

// The same in the cells of Markdown: −1,5·10⁻⁷.
std::string markdown_number(const std::string& printed)
{
    auto [minus, m, exponent, power] = russian(printed);
    return (minus ? "−" : "") + (exponent.empty() ? m : (power ? "" : m + "·") + drawing::power(std::stoi(exponent)));
}

// The same inside LaTeX's mathematics: -1{,}5\cdot10^{-7}, the comma in
// braces, so that mathematics sets it as a decimal one.
std::string latex_number(const std::string& printed)
{
    auto [minus, m, exponent, power] = russian(printed);
    std::string tex = minus ? "-" : "";
    if (exponent.empty() || !power) {
        for (char ch : m)
            tex += ch == ',' ? std::string("{,}") : std::string(1, ch);
    }
    if (exponent.empty())
        return tex;
    return tex + (power ? "" : "\\cdot ") + "10^{" + exponent + "}";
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

// The table as CSV in format f, its fields apart by sep, after mark.
std::string csv_table(format f, const table& t, char sep, std::string_view mark)
{
    std::string out(mark);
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

// The end of the UTF-8 character that begins at i.
std::size_t after(std::string_view s, std::size_t i)
{
    for (++i; i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;)
        ++i;
    return i;
}

bool digit_at(std::string_view s, std::size_t i)
{
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

bool letter_at(std::string_view s, std::size_t i)
{
    return i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'));
}

// The length of the number printed at i in a text ("-1.5e-07", "0.25",
// "10"), or 0: none stands right after a letter, a digit or a point (as
// the 0 of x0), and a sign is one only before a digit.
std::size_t number_at(std::string_view s, std::size_t i)
{
    if (i > 0 && (letter_at(s, i - 1) || digit_at(s, i - 1) || s[i - 1] == '.'))
        return 0;
    std::size_t k = i + (s[i] == '-');
    if (!digit_at(s, k))
        return 0;
    while (digit_at(s, k))
        ++k;
    if (k < s.size() && s[k] == '.' && digit_at(s, k + 1))
        for (++k; digit_at(s, k);)
            ++k;
    if (k < s.size() && s[k] == 'e') {
        std::size_t e = k + 1 + (k + 1 < s.size() && (s[k + 1] == '-' || s[k + 1] == '+'));
        if (digit_at(s, e))
            for (k = e; digit_at(s, k);)
                ++k;
    }
    return letter_at(s, k) ? 0 : k - i;
}

// Whether the word w stands at i, with no Latin letter either side.
bool word_at(std::string_view s, std::size_t i, std::string_view w)
{
    return s.substr(i, w.size()) == w && !(i > 0 && letter_at(s, i - 1)) && !letter_at(s, i + w.size());
}

// The accuracy as the program's texts spell it in ASCII, and as a
// document does.
constexpr std::string_view epsil_word = "epsil";

// A head or a note in the notation of Markdown's cells: decimal commas,
// powers of ten raised, the true minus, ε.
std::string russian_prose(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (std::size_t n = number_at(s, i)) {
            out += markdown_number(std::string(s.substr(i, n)));
            i += n;
        } else if (word_at(s, i, epsil_word)) {
            out += "ε";
            i += epsil_word.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::string markdown_table(const table& t)
{
    std::string out;
    for (const auto& h : t.head)
        out += markdown_escaped(russian_prose(h)) + "\n\n";
    auto cols = shown_columns(t, false);
    std::string rule = "|";
    out += "|";
    for (std::size_t i : cols) {
        out += " " + markdown_escaped(russian_prose(t.columns[i].name.text)) + " |";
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
        out += "\n" + markdown_escaped(russian_prose(n)) + "\n";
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

// Whether the character at i belongs to the words around a formula: a
// Cyrillic letter, a quote, a dash, an ellipsis.
bool wordy(std::string_view s, std::size_t i)
{
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xD0 && c <= 0xD3)
        return true;
    for (std::string_view w : {"«", "»", "—", "…"})
        if (s.substr(i, w.size()) == w)
            return true;
    return false;
}

// The raised and lowered signs of the texts, as TeX writes them.
constexpr std::pair<std::string_view, char> lowered[] = {{"₀", '0'}, {"₁", '1'}, {"₂", '2'}, {"₃", '3'}, {"₄", '4'},
    {"₅", '5'}, {"₆", '6'}, {"₇", '7'}, {"₈", '8'}, {"₉", '9'}, {"ₖ", 'k'}, {"ₙ", 'n'}, {"₋", '-'}, {"₊", '+'}};
constexpr std::pair<std::string_view, char> raised[] = {{"⁰", '0'}, {"¹", '1'}, {"²", '2'}, {"³", '3'}, {"⁴", '4'},
    {"⁵", '5'}, {"⁶", '6'}, {"⁷", '7'}, {"⁸", '8'}, {"⁹", '9'}, {"ᴺ", 'N'}, {"ᵏ", 'k'}, {"ⁿ", 'n'}, {"ˣ", 'x'}, {"⁻", '-'},
    {"⁺", '+'}};

// The run of signs of table at i, as TeX's characters, and its length.
template <std::size_t n>
std::pair<std::string, std::size_t> run_of(std::string_view s, std::size_t i, const std::pair<std::string_view, char> (&table)[n])
{
    std::string tex;
    std::size_t from = i;
    for (bool found = true; found && i < s.size();) {
        found = false;
        for (const auto& [sign, c] : table)
            if (s.substr(i, sign.size()) == sign) {
                tex += c;
                i += sign.size();
                found = true;
                break;
            }
    }
    return {tex, i - from};
}

// A formula of a note in TeX's mathematics, without the dollars.
std::string math(std::string_view s)
{
    static const std::pair<std::string_view, std::string_view> signs[] = {{"−", "-"}, {"·", "\\cdot "},
        {"≤", "\\le "}, {"<=", "\\le "}, {"≥", "\\ge "}, {"≈", "\\approx "}, {"⌈", "\\lceil "},
        {"⌉", "\\rceil "}, {"φ′", "\\varphi'"}, {"φ", "\\varphi "}, {"ε", "\\varepsilon "}, {"″", "''"}, {"′", "'"},
        {"→", "\\to "},
        {"*", "^*"}, {" (", "\\ ("}, {"{", "\\{"}, {"}", "\\}"}, {"%", "\\%"}, {"&", "\\&"}, {"#", "\\#"},
        {"$", "\\$"}, {"_", "\\_"}, {"\\", "\\backslash "}, {"~", "\\sim "}};
    static const std::pair<std::string_view, std::string_view> words[] = {
        {"epsil", "\\varepsilon "}, {"ln", "\\ln "}, {"log", "\\log "}, {"max", "\\max "}, {"min", "\\min "},
        {"exp", "\\exp "}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (std::size_t n = number_at(s, i)) {
            out += latex_number(std::string(s.substr(i, n)));
            i += n;
            continue;
        }
        if (s.substr(i, std::string_view("√").size()) == "√") {
            i += std::string_view("√").size();
            std::size_t k = i;
            while (digit_at(s, k))
                ++k;
            out += "\\sqrt{" + std::string(s.substr(i, k - i)) + "}";
            i = k;
            continue;
        }
        if (auto [tex, n] = run_of(s, i, lowered); n) {
            out += "_{" + tex + "}";
            i += n;
            continue;
        }
        if (auto [tex, n] = run_of(s, i, raised); n) {
            out += "^{" + tex + "}";
            i += n;
            continue;
        }
        bool done = false;
        for (const auto& [w, tex] : words)
            if (word_at(s, i, w)) {
                out += tex;
                i += w.size();
                done = true;
                break;
            }
        for (const auto& [from, to] : signs)
            if (!done && s.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                done = true;
            }
        if (!done)
            out += s[i++];
    }
    return out;
}

// A run of a note between its words: its formulas, each apart in
// mathematics (split where a comma or a semicolon and a space stand
// outside brackets), and the spaces, punctuation and unmatched brackets
// around them in text.
std::string formulas(std::string_view run)
{
    auto punctuation = [](char c) { return c == ' ' || c == ',' || c == '.' || c == ';' || c == ':'; };
    auto unmatched = [](std::string_view core, char open, char close) {
        return std::count(core.begin(), core.end(), open) - std::count(core.begin(), core.end(), close);
    };
    std::size_t a = 0, b = run.size();
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        while (a < b && punctuation(run[a]))
            ++a, trimmed = true;
        while (b > a && punctuation(run[b - 1]))
            --b, trimmed = true;
        std::string_view core = run.substr(a, b - a);
        // a formula neither ends with an opening bracket nor begins with a
        // closing one, nor has one unmatched at its ends
        for (auto [open, close] : {std::pair{'(', ')'}, {'[', ']'}}) {
            if (b > a && (run[b - 1] == open || (run[b - 1] == close && unmatched(core, open, close) < 0)))
                --b, trimmed = true;
            else if (b > a && (run[a] == close || (run[a] == open && unmatched(core, open, close) > 0)))
                ++a, trimmed = true;
        }
    }
    std::string_view core = run.substr(a, b - a);
    if (core.empty())
        return tex_escaped(run);
    std::string out = tex_escaped(run.substr(0, a));
    int depth = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= core.size(); ++i) {
        bool cut = i == core.size();
        if (!cut) {
            char c = core[i];
            depth += (c == '(' || c == '[') - (c == ')' || c == ']');
            cut = depth == 0 && (c == ',' || c == ';') && i + 1 < core.size() && core[i + 1] == ' ';
        }
        if (cut) {
            out += "$" + math(core.substr(from, i - from)) + "$";
            if (i < core.size())
                out += core.substr(i, 2);
            from = i + 2;
            ++i;
        }
    }
    return out + tex_escaped(run.substr(b));
}

// A note for LaTeX: its words as text, its formulas in mathematics.
std::string tex_prose(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool words = wordy(s, i);
        std::size_t j = i;
        while (j < s.size() && wordy(s, j) == words)
            j = after(s, j);
        out += words ? tex_escaped(s.substr(i, j - i)) : formulas(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The columns whose numbers are the floats themselves, the interval's
// ends, the approximations and the accuracy, by their CSV names: LaTeX
// keeps every digit that tells one float from another there. Every other
// number (f(x), d, the errors, their ratios and orders, the bounds) keeps
// three in LaTeX, all that a handout's page has room for; the double
// contrast twelve, enough to show where it parts from the float.
int tex_digits(const column& c, const cell& v)
{
    for (const column_name& n : {heads::a, heads::b, heads::x, heads::epsil})
        if (c.name.csv == n.csv)
            return v.digits;
    if (c.name.csv == heads::x_double.csv)
        return std::min(v.digits, 12);
    return std::min(v.digits, 3);
}

std::string tex_cell(const column& c, cell v)
{
    if (v.k == cell::number)
        v.digits = tex_digits(c, v);
    return spelled(format::latex, v);
}

// A long head in two lines, split at the space nearest its middle (a
// space inside mathematics aside).
std::string tex_head(std::string_view h)
{
    std::vector<std::size_t> spaces;
    bool in_math = false;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < h.size(); i = after(h, i)) {
        if (h[i] == '$')
            in_math = !in_math;
        else if (h[i] == ' ' && !in_math)
            spaces.push_back(i);
        shown += h[i] != '$' && h[i] != '\\' && h[i] != '{' && h[i] != '}';
    }
    if (shown <= 8 || spaces.empty())
        return std::string(h);
    std::size_t cut = spaces[0];
    for (std::size_t i : spaces)
        if (std::max(i, h.size() - i) < std::max(cut, h.size() - cut))
            cut = i;
    return "\\begin{tabular}[b]{@{}c@{}}" + std::string(h.substr(0, cut)) + "\\\\" + std::string(h.substr(cut + 1))
           + "\\end{tabular}";
}

// The rows of one tabular: 39 at 1.2 times the normal 12pt apart fill
// most of an A4 page with margins of 2 cm, and an accuracy's three rows
// of --table stay together.
constexpr std::size_t page_rows = 39;

std::string latex_table(const table& t)
{
    std::string out;
    for (const auto& h : t.head)
        out += "% " + russian_prose(h) + "\n";
    auto cols = shown_columns(t, false);
    // a table of a few rows and many columns (the methods side by side)
    // stands on its side: a row for each column, a column for each row
    bool turned = t.rows.size() <= 3 && cols.size() > 6;
    // rows a little apart, so that a raised exponent does not touch a rule;
    // columns closer than LaTeX's own 6pt, so that the table fits a page,
    // and closer still in a table of nine (the accuracies' with an
    // accuracy of six digits)
    bool wide = !turned && cols.size() >= 9;
    out += std::string("{\\noindent\\setlength{\\tabcolsep}{") + (wide ? "2pt" : "3pt")
           + "}\\renewcommand{\\arraystretch}{1.2}%\n";
    std::string opening = "\\begin{tabular}{";
    if (turned) {
        opening += "l";
        for (std::size_t r = 0; r < t.rows.size(); ++r)
            opening += "r";
    } else {
        for (std::size_t i : cols)
            opening += numeric(t, i) ? "r" : "l";
    }
    opening += "}\n";
    out += opening + "\\hline\n";
    if (turned) {
        for (std::size_t j = 0; j < cols.size(); ++j) {
            const column& c = t.columns[cols[j]];
            out += std::string(c.name.tex);
            for (const auto& r : t.rows)
                out += " & " + tex_cell(c, r[cols[j]]);
            out += j == 0 ? " \\\\\n\\hline\n" : " \\\\\n";
        }
    } else {
        std::string head;
        for (std::size_t j = 0; j < cols.size(); ++j)
            head += (j ? " & " : "") + tex_head(t.columns[cols[j]].name.tex);
        head += " \\\\\n\\hline\n";
        out += head;
        // a tabular never breaks across pages: a long one (a start far
        // from the root) goes on in another, its head again, each of them
        // short enough for a page, so that a page may come between them
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            if (i > 0 && i % page_rows == 0)
                out += "\\hline\n\\end{tabular}\\par\n\\noindent" + opening + "\\hline\n" + head;
            for (std::size_t j = 0; j < cols.size(); ++j)
                out += (j ? " & " : "") + tex_cell(t.columns[cols[j]], t.rows[i][cols[j]]);
            out += " \\\\\n";
        }
    }
    out += "\\hline\n\\end{tabular}\\par}\n";
    // the notes' long formulas break only at their relations: a line of
    // them may stretch its spaces rather than stand out of the page
    for (const auto& n : t.notes)
        out += "\n{\\sloppy " + tex_prose(n) + "\\par}\n";
    return out;
}

// A cell as the stream prints it, nothing as dash.
std::string plain(const cell& c, const char* dash)
{
    if (c.k == cell::none)
        return dash;
    if (c.k == cell::word)
        return c.text;
    return c.k == cell::count ? std::to_string(static_cast<long long>(c.v)) : num(c.v, c.digits);
}

} // namespace

std::string spelled(format f, const cell& c)
{
    if (!c.mark.empty()) {
        cell plain = c;
        plain.mark.clear();
        std::string s = spelled(f, plain);
        switch (f) {
        case format::csv:
        case format::csv_ru:
            return s;
        case format::text:
        case format::markdown:
            return s + c.mark;
        case format::latex:
            return s + "$^{" + c.mark + "}$";
        }
        roots::unreachable();
    }
    switch (f) {
    case format::text:
        return plain(c, "—");
    case format::csv:
        return plain(c, "");
    case format::csv_ru:
        if (c.k == cell::number) {
            parts p = split(c);
            return comma(p.mantissa) + (p.exponent.empty() ? "" : "E" + p.exponent);
        }
        return plain(c, "");
    case format::markdown:
        return c.k == cell::number ? markdown_number(num(c.v, c.digits)) : plain(c, "—");
    case format::latex:
        if (c.k == cell::number)
            return "$" + latex_number(num(c.v, c.digits)) + "$";
        return c.k == cell::word ? tex_escaped(c.text) : plain(c, "---");
    }
    roots::unreachable();
}

std::string written(format f, const table& t)
{
    switch (f) {
    case format::text:
        return text_table(t);
    case format::csv:
        return csv_table(f, t, ',', "");
    case format::csv_ru:
        // as a spreadsheet writes UTF-8 for one: with the byte order mark
        return csv_table(f, t, ';', "\xEF\xBB\xBF");
    case format::markdown:
        return markdown_table(t);
    case format::latex:
        return latex_table(t);
    }
    roots::unreachable();
}

std::string notes_text(const table& t)
{
    std::string out;
    for (const auto& n : t.notes)
        out += n + "\n";
    return out;
}
