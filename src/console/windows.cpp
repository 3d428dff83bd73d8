// The console on Windows: the system's own calls.
//
// The texts are kept in code page 1251. On a console they go out as
// UTF-16 through WriteConsoleW, so they show whatever code pages the
// console and the system use. Redirected to a file or a pipe, they are
// written in code page 866, as CharToOemA gives them on a Russian system,
// whatever this system's own code pages are.

#include "console/console.h"

#include <cstdlib>
#include <iostream>
#include <windows.h>

namespace {

bool on_console(HANDLE out)
{
    DWORD mode = 0;
    return GetConsoleMode(out, &mode) != 0;
}

} // namespace

void show(const char* text, char (&buf)[bufsize])
{
    wchar_t wide[bufsize];
    int n = MultiByteToWideChar(1251, 0, text, -1, wide, bufsize);
    if (n <= 0)
        return;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (on_console(out)) {
        // what cout holds (numbers, line ends) goes first
        std::cout.flush();
        DWORD written = 0;
        WriteConsoleW(out, wide, static_cast<DWORD>(n - 1), &written, nullptr);
        return;
    }
    WideCharToMultiByte(866, 0, wide, -1, buf, bufsize, nullptr, nullptr);
    std::cout << buf;
}

void cls()
{
    std::system("cls");
}

void wait_key()
{
    std::system("pause");
}
