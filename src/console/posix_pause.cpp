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
#include <optional>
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

// Every ending signal, the real-time ones included, given to f. Not 32 and
// 33: glibc keeps them for its threads (its SIGRTMIN is 34) and lets a
// program neither catch nor block them; like SIGKILL they end the program
// with the terminal as the pause holds it.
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

// Makes call (a system call on the terminal on standard input, which
// gives -1 when it fails) only while the program is in the terminal's
// foreground: from the background it would stop the program (SIGTTOU) or
// change the terminal under the shell's feet. SIGTTOU is blocked from
// before the check to after the call, so that a call that the shell's bg
// overtakes in between does not stop the program; what the call then does
// in the background is a race no test can pin down. False when the call
// was not made or failed.
template <typename Call>
bool in_front_do(Call call)
{
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    // sigprocmask fails only on a wrong `how`
    sigprocmask(SIG_BLOCK, &ttou, &old);
    bool done = in_front() && call() == 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return done;
}

// Puts settings on the terminal, while the program is in front.
bool put(const termios& t)
{
    return in_front_do([&] { return tcsetattr(STDIN_FILENO, TCSANOW, &t); });
}

// The settings to wait in, from those the terminal had: no line editing
// and no echo, one byte per read.
void wait_in(const termios& from)
{
    waiting = from;
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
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
// stops there. After a stop it goes on here, with sig blocked again. The
// calls cannot fail: sig is one the pause caught, so a valid one.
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

// False when the system refuses: the signal then keeps what it did.
bool install(int sig, void (*handler)(int))
{
    struct sigaction act = {};
    act.sa_handler = handler;
    // no handler of the pause's runs inside another (a signal left out of
    // this mask could interrupt a handler: a race window, not a test)
    act.sa_mask = pause_signals;
    return sigaction(sig, &act, nullptr) == 0;
}

// Catches sig for the pause, unless the program was started with it
// ignored, or the system does not let it be caught: such a signal acts as
// it would have.
void catch_one(int sig, void (*handler)(int))
{
    caught[sig] = sigaction(sig, nullptr, &before[sig]) == 0 && before[sig].sa_handler != SIG_IGN
                  && install(sig, handler);
}

// Cannot fail: the system took this signal's handler before.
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
//
// A terminal that refuses its settings (one that hung up, or the program
// in the background) is left as it is: there is nothing else to do with
// it, and the pause reads it as it finds it.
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
        // the handler was there a moment ago: the system takes it again
        install(sig, on_stop);
        // what was changed meanwhile at the shell's prompt (stty) is what
        // the pause gives back; read in front alone, where the shell has
        // given the terminal as it gives it to its jobs
        if (in_front_do([] { return tcgetattr(STDIN_FILENO, &saved); }))
            wait_in(saved);
        continued = 1;
    }
    if (continued) {
        continued = 0;
        put(waiting);
    }
}

// The terminal held for the pause, from the constructor to the
// destructor, whichever way the pause ends: no line editing and no echo,
// but Ctrl-C and Ctrl-Z still work. TCSANOW, not TCSAFLUSH: what was typed
// ahead stays typed. A terminal that refuses the settings is read as it
// is, with line editing on: the key then needs Enter.
class holding {
public:
    holding()
    {
        sigemptyset(&pause_signals);
        each_ending([](int s) { sigaddset(&pause_signals, s); });
        for (int s : stopping)
            sigaddset(&pause_signals, s);
        sigaddset(&pause_signals, SIGCONT);
        // Blocked from here to the wait, and again after it, so that no
        // signal comes between two steps of taking the terminal or giving
        // it back: one left out of the mask (SIGCONT, say) would open such a
        // window, too narrow for a test to hit at will. sigprocmask fails
        // only on a wrong `how`; a signal that came before this line acts as
        // it always does.
        sigprocmask(SIG_BLOCK, &pause_signals, &open_mask);
        wait_in(saved);
        catch_signals();
        put(waiting);
    }

    // Gives the settings back (a terminal that refuses them has hung up,
    // or the program is in the background, where they are the shell's).
    // A signal that comes from here on waits until the handlers are gone
    // and then acts as it always does.
    ~holding()
    {
        put(saved);
        release_signals();
        sigprocmask(SIG_SETMASK, &open_mask, nullptr);
    }

    holding(const holding&) = delete;
    holding& operator=(const holding&) = delete;
};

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
        // an error of ppoll's own (no memory) is no key, as a timeout is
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
    // what cannot be dropped (the terminal hung up) goes nowhere either
    if (isatty(STDIN_FILENO))
        in_front_do([] { return tcflush(STDIN_FILENO, TCIFLUSH); });
}

void wait_key()
{
    char buf[bufsize];
    show(press_key.data(), buf);
    // Without a terminal to read from, or after the end of the input, there
    // is nobody to press a key.
    if (!input_ended() && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::size_t at = key_start();
        std::optional<holding> hold;
        bool fresh = false;  // whether the key's first byte came during the pause
        // Byte i of the key: typed ahead, or read from the terminal now.
        auto peek = [&](int i, int ms) {
            std::size_t k = at + static_cast<std::size_t>(i);
            if (k >= held()) {
                if (!hold) {
                    std::cout.flush();
                    hold.emplace();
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
            std::size_t whole = 0;
            int nobody = no_key(at, whole);
            // an escape sequence cut by the key's wait past its Esc [ (a
            // paste's marker whose rest comes later over a slow link, say)
            // is waited for to its end; Esc alone, and Esc [, are keys
            // (Esc, Alt-[)
            if (nobody < 0 && n >= 3 && at + n == held()) {
                if (peek(static_cast<int>(n), -1) < 0)
                    break;
                continue;
            }
            // a paste's markers and a key's release are no key: the key
            // comes after them
            if (nobody <= 0)
                break;
            drop_held(at, whole);
            n = 0;
        }
        // The terminal's end-of-file key (Ctrl-D) is the end of the input
        // here as at the start of a line, where the terminal itself tells.
        cc_t eof = saved.c_cc[VEOF];
        if (n > 0 && fresh && eof != _POSIX_VDISABLE && held_at(at) == eof)
            end_input();
        hold.reset();
        drop_held(at, n);
    }
    std::cout << std::endl;
}
