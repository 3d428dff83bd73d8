// The console on Windows: the system's own calls.
//
// The texts are kept in code page 1251. On a console they go out as
// UTF-16 through WriteConsoleW, so they show whatever code pages the
// console and the system use. Redirected to a file or a pipe, they are
// written in code page 866, as CharToOemA gives them on a Russian system,
// whatever this system's own code pages are. Every write is checked, as on
// POSIX: one that fails ends the program with a line on standard error and
// status 1.

#include "console/console.h"
#include "console/input.h"
#include "console/outbuf.h"
#include "console/output.h"

#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <windows.h>

bool on_console(void* h)
{
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

namespace {

bool console_at(DWORD which)
{
    return on_console(GetStdHandle(which));
}

inline constexpr auto write_failed = cp1251(u8": ошибка записи: ");

// Who the failure line names: set once, before any write, and read by
// fail(), which a write anywhere may call.
const char* speaker = "roots";

// A text of code page 1251 in UTF-16, as long as it is. Code page 1251
// has a character for every byte: the conversion cannot fail.
std::wstring wide(const char* text)
{
    int n = MultiByteToWideChar(1251, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    MultiByteToWideChar(1251, 0, text, -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

// Writes all n bytes to h; false when the system refuses.
bool write_all(HANDLE h, const char* s, std::size_t n)
{
    while (n > 0) {
        DWORD done = 0;
        if (!WriteFile(h, s, static_cast<DWORD>(n), &done, nullptr) || done == 0)
            return false;
        s += done;
        n -= done;
    }
    return true;
}

// Writes w to h (standard error): on a console as it is, elsewhere in code
// page 866. A write that fails there has nowhere left to be told.
void say(HANDLE h, const std::wstring& w)
{
    DWORD done = 0;
    if (on_console(h)) {
        WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &done, nullptr);
        return;
    }
    std::string s(w.size(), '?');
    int n = WideCharToMultiByte(866, 0, w.data(), static_cast<int>(w.size()), s.data(), static_cast<int>(s.size()),
                                nullptr, nullptr);
    write_all(h, s.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Says why in one line on standard error, in the system's words, and ends
// with status 1.
[[noreturn]] void fail(DWORD err)
{
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    say(h, wide(speaker) + wide(write_failed.data()));
    wchar_t* why = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, err, 0, reinterpret_cast<wchar_t*>(&why), 0, nullptr);
    std::wstring w = why ? why : std::to_wstring(err);
    LocalFree(why);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' '))
        w.pop_back();
    say(h, w + L"\r\n");
    ExitProcess(1);
}

// cout's output with Windows line ends, every write checked.
void send_out(const char* s, std::size_t n)
{
    std::string out = crlf(std::string_view(s, n));
    if (!write_all(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), out.size()))
        fail(GetLastError());
}

} // namespace

void open_output(const char* who)
{
    speaker = who;
    send_cout_to<send_out>();
}

void write_error(const char* s, std::size_t n)
{
    write_all(GetStdHandle(STD_ERROR_HANDLE), s, n); // nowhere left to say that it failed
}

void open_console()
{
    open_output("roots");
}

void show_error(const char* text)
{
    say(GetStdHandle(STD_ERROR_HANDLE), crlf(std::wstring_view(wide(text))));
}

void show(const char* text, char (&buf)[bufsize])
{
    std::wstring w = wide(text);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (on_console(out)) {
        // what cout holds (numbers, line ends) goes first
        std::cout.flush();
        DWORD written = 0;
        if (!WriteConsoleW(out, w.data(), static_cast<DWORD>(w.size()), &written, nullptr))
            fail(GetLastError());
        return;
    }
    // through buf, 50 characters at a time (code page 866 has one byte each)
    for (std::size_t i = 0; i < w.size(); i += bufsize - 1) {
        int k = static_cast<int>(w.size() - i < bufsize - 1 ? w.size() - i : bufsize - 1);
        int n = WideCharToMultiByte(866, 0, w.data() + i, k, buf, bufsize - 1, nullptr, nullptr);
        std::cout.write(buf, n > 0 ? n : 0);
    }
}

void cls()
{
    // as on POSIX: only somebody at the console sees the screen
    if (console_at(STD_INPUT_HANDLE) && console_at(STD_OUTPUT_HANDLE)) {
        std::cout.flush();
        // without the command interpreter nothing is cleared, and no harm
        std::system("cls");
    }
}

void wait_key()
{
    // Without a console to read from there is nobody to press a key, and
    // the system's pause would take its key from the input meant for the
    // questions.
    if (console_at(STD_INPUT_HANDLE)) {
        std::cout.flush();
        // without the command interpreter the pause goes straight on, as
        // from a file: the program never stops there for good
        std::system("pause");
        return;
    }
    char buf[bufsize];
    show(press_key.data(), buf);
    std::cout << std::endl;
}
