// The console on Windows: the system's own calls, as the program was
// written for them.

#include "console/console.h"

#include <cstdlib>
#include <iostream>
#include <windows.h>

void show(const char* text, char (&buf)[bufsize])
{
    // from the ANSI code page (1251) to the console's OEM one (866)
    CharToOemA(text, buf);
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
