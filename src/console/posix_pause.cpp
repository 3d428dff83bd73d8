// The pause on a POSIX terminal: one key, read with line editing and echo
// off for that key alone, and the terminal's settings given back whatever
// happens meanwhile. Every rule about signals is here.

#include "console/keys.h"
#include "console/posix.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings as the pause found them, and the ones it waits
// in; the pause and its signal handling both need them.
termios saved;
termios waiting;

// What the handlers saw while the pause waited, for the pause to act on
// once the wait is over: the handlers only record, so that no signal can
// come between two steps of taking the terminal or giving it back.
volatile sig_atomic_t ending_signal = 0;    // a signal that ends the program
volatile sig_atomic_t stopping_signal = 0;  // one that stops it
volatile sig_atomic_t continued = 0;        // SIGCONT

// The signals the pause catches are blocked while it holds the terminal,
// except in the wait itself, which lets them in with the mask it found.
sigset_t pause_signals;
sigset_t open_mask;

// Signals whose default action ends the process, and those that stop it.
// The real-time signals, which end it too, are numbered at run time.
const int ending[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP,
#ifdef SIGPOLL
    SIGPOLL,
#elif defined(SIGIO)
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
const int stopping[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Every ending signal, the real-time ones included, given to f.
template <typename F>
void each_ending(F f)
{
    for (int s : ending)
        f(s);
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        f(s);
#endif
}

// What each signal did before the pause, to put back after it, and
// whether the pause caught it (one it found ignored stays ignored); by
// signal number.
struct sigaction before[NSIG];
bool caught[NSIG];

// Puts settings on the terminal, but only while the program is in the
// foreground: from the background the call would stop the program
// (SIGTTOU) or change the settings under the shell's feet.
void put(const termios& t)
{
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    if (in_front())
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void on_end(int sig)
{
    ending_signal = sig;
}

void on_stop(int sig)
{
    stopping_signal = sig;
}

void on_continue(int)
{
    continued = 1;
}

// Lets sig, blocked now, take its default action: the program ends or
// stops there. After a stop it goes on here, with sig blocked again.
void act_by_default(int sig)
{
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
    sigprocmask(SIG_BLOCK, &s, nullptr);
}

void install(int sig, void (*handler)(int))
{
    struct sigaction act = {};
    act.sa_handler = handler;
    // no handler of the pause's runs inside another
    act.sa_mask = pause_signals;
    sigaction(sig, &act, nullptr);
}

// Catches sig for the pause, unless the program was started with it
// ignored.
void catch_one(int sig, void (*handler)(int))
{
    sigaction(sig, nullptr, &before[sig]);
    caught[sig] = before[sig].sa_handler != SIG_IGN;
    if (caught[sig])
        install(sig, handler);
}

void release_one(int sig)
{
    if (caught[sig])
        sigaction(sig, &before[sig], nullptr);
}

void catch_signals()
{
    each_ending([](int s) { catch_one(s, on_end); });
    for (int s : stopping)
        catch_one(s, on_stop);
    catch_one(SIGCONT, on_continue);
}

void release_signals()
{
    each_ending(release_one);
    for (int s : stopping)
        release_one(s);
    release_one(SIGCONT);
}

// Does what the signals that came during the wait ask for, with all of
// them blocked. Ctrl-C, a kill, the terminal closing, an alarm...: the
// terminal gets its settings back, then the signal does what it would
// have done. Ctrl-Z, or a read from the background: the shell gets the
// terminal as it was, and the program stops. Going on after any stop, the
// pause's own or not (SIGSTOP), the pause takes the terminal back, once it
// is in the foreground.
void act()
{
    if (int sig = ending_signal) {
        put(saved);
        act_by_default(sig);
    }
    if (int sig = stopping_signal) {
        stopping_signal = 0;
        put(saved);
        act_by_default(sig);
        install(sig, on_stop);
        continued = 1;
    }
    if (continued) {
        continued = 0;
        put(waiting);
    }
}

// Takes the terminal into the pause's settings: no line editing and no
// echo, but Ctrl-C and Ctrl-Z still work. TCSANOW, not TCSAFLUSH: what was
// typed ahead stays typed.
void hold_terminal()
{
    sigemptyset(&pause_signals);
    each_ending([](int s) { sigaddset(&pause_signals, s); });
    for (int s : stopping)
        sigaddset(&pause_signals, s);
    sigaddset(&pause_signals, SIGCONT);
    sigprocmask(SIG_BLOCK, &pause_signals, &open_mask);
    waiting = saved;
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
    catch_signals();
    put(waiting);
}

// Gives the settings back. A signal that comes from here on waits until
// the handlers are gone and then acts as it always does.
void free_terminal()
{
    put(saved);
    release_signals();
    sigprocmask(SIG_SETMASK, &open_mask, nullptr);
}

using std::chrono::steady_clock;

// Waits up to ms milliseconds (-1: as long as it takes) for one more byte
// of the key and holds it; the caught signals come in during the wait
// alone, and are acted on after it. False when none came.
bool next_byte(int ms)
{
    auto deadline = steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        timespec left = {0, 0};
        if (ms >= 0) {
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - steady_clock::now()).count();
            if (ns > 0)
                left = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        // from the background (after bg) the read at once brings SIGTTIN,
        // which stops the program until it is in front, as the shell expects
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        int r = in_front() ? ppoll(&p, 1, ms >= 0 ? &left : nullptr, &open_mask) : 1;
        int got = 0;
        if (r > 0) {
            sigprocmask(SIG_SETMASK, &open_mask, nullptr);
            got = hold_one();
            sigprocmask(SIG_BLOCK, &pause_signals, nullptr);
        } else if (r == 0 || errno != EINTR) {
            return false;
        }
        act();
        if (got != 0)
            return got > 0;
    }
}

// Where the pause's key starts among the bytes typed ahead: past the end
// of the line the last answer stood on. The rest of that line, its line end
// included, stays for the next question; when its end has not come yet (a
// paste that reaches the program in pieces), it is read first. A terminal
// that another program left without line editing has no lines to wait for.
std::size_t key_start()
{
    bool lines = saved.c_lflag & ICANON;
    for (std::size_t i = 0;; ++i) {
        if (i == held() && (!lines || !line_open() || !hold_line()))
            return i;
        if (held_at(i) == '\n')
            return i + 1;
    }
}

} // namespace

bool in_front()
{
    pid_t pg = tcgetpgrp(STDIN_FILENO);
    return pg == getpgrp() || (pg < 0 && errno == ENOTTY);
}

void drop_typed_ahead()
{
    if (!isatty(STDIN_FILENO))
        return;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    if (in_front())
        tcflush(STDIN_FILENO, TCIFLUSH);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void wait_key()
{
    char buf[bufsize];
    show(press_key.data(), buf);
    // Without a terminal to read from, or after the end of the input, there
    // is nobody to press a key.
    if (!input_ended() && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::size_t at = key_start();
        bool waited = false;
        bool fresh = false;  // whether the key's first byte came during the pause
        // Byte i of the key: typed ahead, or read from the terminal now.
        auto peek = [&](int i, int ms) {
            std::size_t k = at + static_cast<std::size_t>(i);
            if (k >= held()) {
                if (!waited) {
                    std::cout.flush();
                    hold_terminal();
                    waited = true;
                }
                fresh = fresh || i == 0;
                if (!next_byte(ms))
                    return -1;
            }
            return held_at(k);
        };
        std::size_t n = 0;
        while (!input_ended()) {
            fresh = false;
            n = static_cast<std::size_t>(key_length(peek, utf8_texts()));
            // a paste's markers are no key: the key comes after them
            if (!paste_marker(at, n))
                break;
            drop_held(at, n);
            n = 0;
        }
        // The terminal's end-of-file key (Ctrl-D) is the end of the input
        // here as at the start of a line, where the terminal itself tells.
        cc_t eof = saved.c_cc[VEOF];
        if (n > 0 && fresh && eof != _POSIX_VDISABLE && held_at(at) == eof)
            end_input();
        if (waited)
            free_terminal();
        drop_held(at, n);
    }
    std::cout << std::endl;
}
