#pragma once

// Each format, a writer over a table of rows.h: it only spells the cells.

#include "trace/rows.h"

#include <string>
#include <string_view>

enum class format { text, csv, csv_ru, markdown, latex };

// Each format by its name after --format, in the order the usage errors
// and the page list them; the tests of the completion and of the help and
// manual pages read it too.
struct format_name {
    std::string_view name;
    format f;
};

inline constexpr format_name formats[] = {
    {"text", format::text}, {"csv", format::csv}, {"csv-ru", format::csv_ru},
    {"markdown", format::markdown}, {"latex", format::latex},
};

// Every format has its name: one added to the enumeration and not to the
// table is named by -Wswitch.
constexpr bool named(format f)
{
    switch (f) {
    case format::text:
    case format::csv:
    case format::csv_ru:
    case format::markdown:
    case format::latex:
        for (const auto& n : formats)
            if (n.f == f)
                return true;
        return false;
    }
    return false;
}

static_assert(named(format::text) && named(format::csv) && named(format::csv_ru) && named(format::markdown)
              && named(format::latex));

// Whether format f is the screen's (text): in the locale's character set,
// with the result line and the notes after the table; every other is a
// document in UTF-8, written() whole.
constexpr bool screen(format f)
{
    switch (f) {
    case format::text:
        return true;
    case format::csv:
    case format::csv_ru:
    case format::markdown:
    case format::latex:
        return false;
    }
    roots::unreachable();
}

// The table in format f, in UTF-8. Text gives the head and the table; the
// program puts the result line and then notes_text() under it. CSV gives
// the table alone (the stop in the last row); Markdown and LaTeX give the
// table and its notes, to paste into a handout or to \input.
std::string written(format f, const table& t);

// The lines under a text table.
std::string notes_text(const table& t);

// A number as format f spells it: 1e-07, in csv-ru 1,5e-07, in Markdown
// 1,5·10⁻⁷, in LaTeX $1{,}5\cdot10^{-7}$.
std::string spelled(format f, const cell& c);
