#pragma once

// Runs the real program in a pseudo-terminal, as in a terminal emulator:
// keys are written to the master side and the screen's bytes read back.
// Every wait is bounded.

#include "child.h" // ROOTS_BIN, the program a terminal starts

#include <string>
#include <termios.h>
#include <vector>

struct terminal {
    int pid = -1;           // the child the test waits for
    int job = -1;           // the program itself, when it runs as a job
    int master = -1;
    int slave = -1;         // kept open to read the settings after the end
    termios before{};       // the settings the program was started with
    std::string seen;       // every byte the terminal received so far
};

// What a terminal emulator gives its programs.
inline const std::vector<std::string> xterm = {"LC_ALL=C.UTF-8", "TERM=xterm"};

// Starts the program on a new terminal in its default (cooked) settings.
terminal start(const std::vector<std::string>& env = xterm);

// The same, with the signals in `ignored` ignored by the program's parent
// (as nohup or trap '' does), standard input from a file when `input` is
// given, and the terminal left non-blocking (as another program may leave
// it) when `nonblocking` is set.
terminal start_with(const std::vector<std::string>& env, const std::vector<int>& ignored,
                    const char* input = nullptr, bool nonblocking = false);

// Any other command on a new terminal, argv[0] a full path.
terminal start_command(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// An interactive bash with job control on a new terminal, its prompt "$ ".
// Without line editing bash leaves the terminal's settings as it finds
// them at its prompt, and what is typed waits in the terminal until Enter.
terminal start_shell(const std::vector<std::string>& env = xterm, bool editing = true);

// The same, but the program runs as a foreground job under a parent that
// plays the shell, so that Ctrl-Z really stops it. pid is that parent,
// which ends with the program's exit status; job is the program.
terminal start_job(const std::vector<std::string>& env = xterm);

// Whether the program is stopped now (Linux only: read from /proc).
bool stopped(const terminal& t);

// Types bytes at the terminal.
void type(terminal& t, const std::string& keys);

// Reads what arrives until the screen has received `text` after `from`,
// or the time is up. Returns the position just past it, or npos.
std::size_t expect(terminal& t, const std::string& text, std::size_t from = 0, int ms = 5000);

// Reads whatever arrives for ms milliseconds.
void settle(terminal& t, int ms);

// Waits for the program to end; kills it when the time is up. Returns the
// wait status, or -1 after a kill.
int finish(terminal& t, int ms = 5000);

// The terminal's settings now.
termios settings(const terminal& t);

bool same(const termios& a, const termios& b);

// Frees the terminal (kills the program if it still runs).
void close_terminal(terminal& t);
