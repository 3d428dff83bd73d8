#pragma once

// Each format, a writer over a table of rows.h: it only spells the cells.

#include "trace/rows.h"

#include <string>

enum class format { text, csv, csv_ru, markdown, latex };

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
