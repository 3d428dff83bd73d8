/*
 * Writes a file under a temporary name beside the target and moves it over the target once every
 * byte is written and the handle closed. Names come in as UTF-8 and are widened for the system
 * calls; system messages go back to UTF-8. The result is empty on success, else a message.
 */
#include "trace/files.h"

#include "trace/texts.h"

#include <windows.h>

namespace {

std::wstring wide(const std::string& utf8)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// The system's message for err, in the user's language, in UTF-8.
std::string system_words(DWORD err)
{
    wchar_t* w = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `w`, hence the
    // cast and the LocalFree below.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                 | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, err, 0, reinterpret_cast<wchar_t*>(&w), 0, nullptr);
    std::wstring said = n && w ? std::wstring(w, n) : L"error " + std::to_wstring(err);
    LocalFree(w);
    // System messages end with a line break, which would split the sentence they are put into.
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' '))
        said.pop_back();
    int k = WideCharToMultiByte(CP_UTF8, 0, said.data(), static_cast<int>(said.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(k), '\0');
    WideCharToMultiByte(CP_UTF8, 0, said.data(), static_cast<int>(said.size()), s.data(), k, nullptr, nullptr);
    return s;
}

std::string why(std::string_view text, const std::string& name, DWORD err)
{
    return filled(text, {{"f", name}, {"why", system_words(err)}});
}

} // namespace

std::string write_file(const std::string& name, std::string_view bytes)
{
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int i = 0; h == INVALID_HANDLE_VALUE && i < 100; ++i) {
        temp = wide(name + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i) + ".tmp");
        // CREATE_NEW fails on an existing name instead of overwriting it, and the loop then tries
        // the next number; any other error ends it.
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE)
        return why(cannot_open, name, GetLastError());
    DWORD err = 0;
    for (std::size_t at = 0; at < bytes.size() && !err;) {
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written, nullptr))
            err = GetLastError();
        at += written;
    }
    // The handle shares nothing, so it must be closed before the file can be moved or deleted.
    if (!CloseHandle(h) && !err)
        err = GetLastError();
    if (!err && !MoveFileExW(temp.c_str(), wide(name).c_str(), MOVEFILE_REPLACE_EXISTING))
        err = GetLastError();
    if (err) {
        DeleteFileW(temp.c_str());
        return why(cannot_write, name, err);
    }
    return "";
}
