#pragma once

// What the verifier writes: its report, the record docs/verification.md,
// the short table in the READMEs and the timing table.

#include "runs.h"

#include <string>

// Every violation, one a line.
std::string violations_text(const outcome& res);

// The table of every set and accuracy.
std::string full_table(const outcome& res);

// The record, and the short table written into top/README.md and
// top/README.ru.md.
std::string record_text(const outcome& res, const options& o);
void write_brief(const outcome& res, const std::string& top);

// Enters this run's time, for its number of threads, in the record's
// timing table.
void enter_time(const std::string& path, const outcome& res, unsigned threads);
