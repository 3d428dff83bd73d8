// rand_s, for the temporaries' names, is declared only when asked for
// before the C library's first header
#define _CRT_RAND_S
#include <stdlib.h>

#include "trace/files.h"

#include "trace/texts.h"
#include "trace/windows.h"

#include <windows.h>

namespace {

// The system's message for err, in the user's language, in UTF-8.
std::string system_words(DWORD err)
{
    wchar_t* w = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                 | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, err, 0, reinterpret_cast<wchar_t*>(&w), 0, nullptr);
    std::wstring said = n && w ? std::wstring(w, n) : L"error " + std::to_wstring(err);
    LocalFree(w);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' '))
        said.pop_back();
    return utf8_of(said);
}

std::string why(std::string_view text, const std::string& name, DWORD err)
{
    return filled(text, {{"f", name}, {"why", system_words(err)}});
}

// The temporaries not yet renamed, which Ctrl+C or the console's closing
// removes (they are opened to allow it); set before the count that
// covers them. roots-trace writes two files at most.
const wchar_t* temps[4];
volatile LONG made = 0;

BOOL WINAPI remove_temps(DWORD)
{
    for (LONG i = 0; i < made; ++i)
        DeleteFileW(temps[i]);
    return FALSE; // and the program ends as it would have
}

// One file on its way: written into h, which is the target itself (a
// device such as NUL or CON, or a file with more than one name), or a
// temporary that is then renamed to the name.
struct plan {
    const output_file* file;
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    bool disk = false; // in place and a file on a disk: emptied first
};

// The folder part of a name, with its separator ("" for none), and how a
// message names the folder.
std::string folder_of(const std::string& name)
{
    auto slash = name.find_last_of("\\/");
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string shown_folder(const std::string& name)
{
    std::string f = folder_of(name);
    if (f.empty())
        return ".";
    return f.size() > 1 && f[f.size() - 2] != ':' ? f.substr(0, f.size() - 1) : f;
}

std::string opened(plan& p)
{
    const std::string& name = p.file->name;
    std::wstring w = wide(name);
    // a read-only file is refused, as > refuses it (whoever runs the
    // program: Wine as root would open it)
    DWORD attributes = GetFileAttributesW(w.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return why(cannot_open, name, ERROR_ACCESS_DENIED);
    HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        if (err == ERROR_PATH_NOT_FOUND)
            return filled(cannot_create, {{"d", shown_folder(name)}, {"why", system_words(err)}});
        if (err != ERROR_FILE_NOT_FOUND)
            return why(cannot_open, name, err);
    } else {
        BY_HANDLE_FILE_INFORMATION info{};
        p.disk = GetFileType(h) == FILE_TYPE_DISK;
        if (!p.disk || !GetFileInformationByHandle(h, &info) || info.nNumberOfLinks > 1) {
            p.h = h;
            return "";
        }
        CloseHandle(h);
    }
    std::wstring folder = wide(folder_of(name));
    for (int i = 0; i < 100; ++i) {
        unsigned int r = 0;
        rand_s(&r);
        wchar_t hex[9];
        for (int k = 0; k < 8; ++k)
            hex[k] = L"0123456789abcdef"[(r >> (28 - 4 * k)) & 15];
        hex[8] = L'\0';
        p.temp = folder + L".roots-trace-" + hex + L".tmp";
        p.h = CreateFileW(p.temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (p.h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (p.h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        p.temp.clear();
        return filled(cannot_create, {{"d", shown_folder(name)}, {"why", system_words(err)}});
    }
    p.disk = false;
    temps[made] = p.temp.c_str();
    InterlockedIncrement(&made);
    return "";
}

DWORD write_all(HANDLE h, std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written, nullptr))
            return GetLastError();
        at += written;
    }
    return 0;
}

} // namespace

std::string write_files(const std::vector<output_file>& files)
{
    if (files.empty())
        return "";
    SetConsoleCtrlHandler(remove_temps, TRUE);
    std::vector<plan> plans;
    plans.reserve(files.size());
    auto undo = [&](std::string words) {
        made = 0;
        for (auto& p : plans) {
            if (p.h != INVALID_HANDLE_VALUE)
                CloseHandle(p.h);
            if (!p.temp.empty())
                DeleteFileW(p.temp.c_str());
        }
        SetConsoleCtrlHandler(remove_temps, FALSE);
        return words;
    };
    for (const auto& f : files) {
        plans.push_back({&f, L"", INVALID_HANDLE_VALUE, false});
        std::string said = opened(plans.back());
        if (!said.empty())
            return undo(said);
    }
    // the temporaries first, then the targets written in place, then the
    // renames
    for (int in_place = 0; in_place < 2; ++in_place)
        for (auto& p : plans) {
            if (p.temp.empty() != (in_place == 1))
                continue;
            DWORD err = 0;
            if (p.disk && (SetFilePointer(p.h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER
                           || !SetEndOfFile(p.h)))
                err = GetLastError();
            if (!err)
                err = write_all(p.h, p.file->bytes);
            if (!CloseHandle(p.h) && !err)
                err = GetLastError();
            p.h = INVALID_HANDLE_VALUE;
            if (err)
                return undo(why(cannot_write, p.file->name, err));
        }
    for (auto& p : plans) {
        if (p.temp.empty())
            continue;
        if (!MoveFileExW(p.temp.c_str(), wide(p.file->name).c_str(), MOVEFILE_REPLACE_EXISTING))
            return undo(why(cannot_write, p.file->name, GetLastError()));
        p.temp.clear();
    }
    made = 0;
    SetConsoleCtrlHandler(remove_temps, FALSE);
    return "";
}

bool same_file(const std::string& a, const std::string& b)
{
    auto id = [](const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE h = CreateFileW(wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        bool got = GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        return got;
    };
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    bool ea = id(a, ia), eb = id(b, ib);
    if (ea || eb)
        return ea && eb && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber
               && ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    // neither exists yet: the same full name, in any case
    auto full = [](const std::string& name) {
        std::wstring w = wide(name);
        wchar_t buf[MAX_PATH * 4];
        DWORD n = GetFullPathNameW(w.c_str(), MAX_PATH * 4, buf, nullptr);
        return n > 0 && n < MAX_PATH * 4 ? std::wstring(buf, n) : w;
    };
    return lstrcmpiW(full(a).c_str(), full(b).c_str()) == 0;
}
