// roots-trace's texts on Windows: on a console as UTF-16 through
// WriteConsoleW, whatever its code page; redirected to a file or a pipe
// in code page 866, as the dialogue writes them. The command line is taken
// as the system keeps it, in UTF-16.

#include "trace/print.h"

#include "console/output.h"
#include "trace/charset.h"
#include "trace/windows.h"

#include <iostream>
#include <windows.h>

std::wstring wide(std::string_view utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string utf8_of(std::wstring_view w)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

namespace {

// Code page 866; a character it lacks becomes its plain stand-in, or '?'.
std::string oem(std::string_view utf8)
{
    std::string s;
    for (wchar_t c : wide(utf8)) {
        char b[8];
        BOOL lacked = FALSE;
        int n = WideCharToMultiByte(866, WC_NO_BEST_FIT_CHARS, &c, 1, b, sizeof b, nullptr, &lacked);
        const char* p = plain_for(static_cast<char32_t>(c));
        if (n <= 0 || lacked)
            s += p ? p : "?";
        else
            s.append(b, static_cast<std::size_t>(n));
    }
    return s;
}

// To a console as UTF-16, after what cout holds; otherwise bytes to os.
void put(DWORD which, std::ostream& os, std::string_view utf8, bool as_oem)
{
    HANDLE h = GetStdHandle(which);
    if (on_console(h)) {
        std::cout.flush();
        std::wstring w = crlf(std::wstring_view(wide(utf8)));
        DWORD written = 0;
        WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &written, nullptr);
        return;
    }
    if (as_oem)
        os << oem(utf8);
    else
        os << utf8;
}

} // namespace

void open_output()
{
    open_output("roots-trace");
}

command_line arguments(int argc, char** argv)
{
    int n = 0;
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    command_line args;
    if (!w) {
        args.texts.assign(argv, argv + argc);
    } else {
        for (int i = 0; i < n; ++i)
            args.texts.push_back(utf8_of(w[i]));
        LocalFree(w);
    }
    args.bytes = args.texts;
    return args;
}

std::string shown_name(const std::string& bytes)
{
    return bytes;
}

void say(std::string_view utf8)
{
    put(STD_OUTPUT_HANDLE, std::cout, utf8, true);
}

void complain(std::string_view utf8)
{
    std::cout.flush();
    put(STD_ERROR_HANDLE, std::cerr, utf8, true);
    std::cerr.flush();
}

void say_utf8(std::string_view utf8)
{
    put(STD_OUTPUT_HANDLE, std::cout, utf8, false);
}

void flush_output()
{
    std::cout.flush();
}
