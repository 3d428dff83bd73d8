#pragma once

// Runs the real program as a user would meet it through a pipe: what is
// typed goes to its standard input, and what it shows comes back. Every
// run is bounded by a timeout, after which the child is killed.

#include <string>
#include <vector>

// The program under test: $ROOTS_BIN when it is set (as for the installed
// /usr/bin/roots), else the one this build made.
const char* roots_bin();
#define ROOTS_BIN roots_bin()
// roots-trace likewise: $ROOTS_TRACE_BIN, else the one this build made.
const char* roots_trace_bin();
#define ROOTS_TRACE_BIN roots_trace_bin()

struct outcome {
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
    int status = -1;  // exit status, or -1 when it did not exit normally
    bool timed_out = false;
    long peak_kib = -1; // the child's peak resident memory
};

// env holds NAME=value pairs; the child gets these and nothing else, but
// for the tests' own LOCPATH (where the locales they use were made, when
// not in the system's place).
outcome run_piped(const std::string& typed,
                  const std::vector<std::string>& env = {"LC_ALL=C.UTF-8"},
                  int timeout_ms = 10000);

// The same, with standard input closed at the start (no input at all).
outcome run_closed(const std::vector<std::string>& env = {"LC_ALL=C.UTF-8"},
                   int timeout_ms = 10000);

// In a child process: runs args (args[0] a full path) with exactly the
// environment env (and LOCPATH, as above), or ends the child with status 127.
[[noreturn]] void exec_argv(const std::vector<std::string>& args, const std::vector<std::string>& env);

// Any other command, argv[0] a full path, with the same pipes and bounds.
outcome run_command(const std::vector<std::string>& argv, const std::string& typed,
                    const std::vector<std::string>& env, int timeout_ms);
