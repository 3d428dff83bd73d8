// Stands in for the command interpreter (COMSPEC) of roots.exe under Wine:
// `cls` does what Windows's cmd does with its output redirected, a form
// feed into the file, where Wine's does nothing; anything else (the pause)
// is handed to Wine's own cmd as it was asked. Wine takes COMSPEC from its
// registry, not from the environment, so `comspec.exe --run PROGRAM`
// starts PROGRAM with this one as its COMSPEC.

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

int run(const wchar_t* program, const wchar_t* line)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring l = line;
    if (!CreateProcessW(program, l.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return 127;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    return static_cast<int>(code);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"--run") == 0) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        SetEnvironmentVariableW(L"COMSPEC", self);
        return run(argv[2], (std::wstring(L"\"") + argv[2] + L"\"").c_str());
    }
    if (argc == 3 && std::wcscmp(argv[1], L"/c") == 0 && std::wcscmp(argv[2], L"cls") == 0) {
        HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode, done;
        if (!GetConsoleMode(out, &mode))
            WriteFile(out, "\f", 1, &done, nullptr);
        return 0;
    }
    wchar_t cmd[MAX_PATH];
    GetSystemDirectoryW(cmd, MAX_PATH);
    std::wcscat(cmd, L"\\cmd.exe");
    return run(cmd, GetCommandLineW());
}
