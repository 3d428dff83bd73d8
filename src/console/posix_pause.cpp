// The pause on a POSIX terminal: one key, read with line editing and echo
// off for that key alone, and the terminal's settings given back whatever
// happens meanwhile. Every rule about signals is here.

#include "console/keys.h"
#include "console/posix.h"

#include <cerrno>
#include <csignal>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings as the pause found them, the ones it waits in,
// and whether it holds the terminal in them now. The signal handlers need
// all three, so they cannot live on the stack of the pause.
termios saved;
termios waiting;
volatile sig_atomic_t holding = 0;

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

// Lets sig take its default action now, from inside its own handler,
// where it is blocked.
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
}

// Ctrl-C, a kill, the terminal closing, an alarm...: the terminal gets its
// settings back, then the signal does what it would have done.
void on_end(int sig)
{
    int e = errno;
    if (holding)
        put(saved);
    act_by_default(sig);
    errno = e;
}

void install(int sig, void (*handler)(int));

// Ctrl-Z, or a read or a change of the terminal from the background: the
// shell gets the terminal as it was, and the program stops. When it goes
// on, in the foreground, the pause takes the terminal back.
void on_stop(int sig)
{
    int e = errno;
    if (holding)
        put(saved);
    act_by_default(sig);
    // here again after fg or bg
    install(sig, on_stop);
    if (holding)
        put(waiting);
    errno = e;
}

// Going on after a stop that was not the pause's own (SIGSTOP), or after
// bg and then fg: the pause takes the terminal back once it is in front.
void on_continue(int)
{
    int e = errno;
    if (holding)
        put(waiting);
    errno = e;
}

void install(int sig, void (*handler)(int))
{
    struct sigaction act = {};
    act.sa_handler = handler;
    // no handler of the pause's runs inside another
    sigemptyset(&act.sa_mask);
    each_ending([&](int s) { sigaddset(&act.sa_mask, s); });
    for (int s : stopping)
        sigaddset(&act.sa_mask, s);
    sigaddset(&act.sa_mask, SIGCONT);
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

// Takes the terminal into the pause's settings: no line editing and no
// echo, but Ctrl-C and Ctrl-Z still work. TCSANOW, not TCSAFLUSH: what was
// typed ahead stays typed.
void hold_terminal()
{
    waiting = saved;
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
    catch_signals();
    holding = 1;
    put(waiting);
}

void free_terminal()
{
    put(saved);
    holding = 0;
    release_signals();
}

// Where the pause's key starts among the bytes typed ahead: past the end
// of the line the last answer stood on. The rest of that line, its line end
// included, stays for the next question.
std::size_t key_start()
{
    std::size_t n = held();
    for (std::size_t i = 0; i < n; ++i)
        if (held_at(i) == '\n')
            return i + 1;
    return n;
}

} // namespace

bool in_front()
{
    pid_t pg = tcgetpgrp(STDIN_FILENO);
    return pg == getpgrp() || (pg < 0 && errno == ENOTTY);
}

void wait_key()
{
    char buf[bufsize];
    show(press_key.data(), buf);
    // Without a terminal to read from there is nobody to press a key.
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::size_t at = key_start();
        bool waited = false;
        // Byte i of the key: typed ahead, or read from the terminal now.
        auto peek = [&](int i, int ms) {
            std::size_t k = at + static_cast<std::size_t>(i);
            if (k >= held()) {
                if (!waited) {
                    std::cout.flush();
                    hold_terminal();
                    waited = true;
                }
                if (!hold_one(ms))
                    return -1;
            }
            return held_at(k);
        };
        int n = key_length(peek, utf8_texts());
        if (waited)
            free_terminal();
        drop_held(at, static_cast<std::size_t>(n));
    }
    std::cout << std::endl;
}
