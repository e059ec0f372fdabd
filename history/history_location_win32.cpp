#include "history/history_location.h"

#include "core/local_time.h"
#include "core/wide_text_win32.h"
#include "language/translation.h"

#include <windows.h>
#include <lmcons.h>
#include <shlobj.h>

#include <cstdio>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size <= 0) return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(size) + 1);
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide.data();
}

std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string line = length != 0 ? Utf8FromWide(text) : Formatted(Tr("error %lu"), static_cast<unsigned long>(error));
    LocalFree(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == '.')) line.pop_back();
    return line;
}

}  // namespace

const char* const PathSeparators = "\\/";

bool PathExists(const std::string& path) {
    const std::wstring wide = Wide(path);
    return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> MakeFolder(const std::string& folder) {
    const std::wstring wide = Wide(folder);
    if (wide.empty()) return std::string(Tr("the name is not UTF-8"));
    if (CreateDirectoryW(wide.c_str(), nullptr)) return std::nullopt;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return Formatted(Tr("a file is in the way: %s"), folder.c_str());
    return ErrorText(GetLastError());
}

std::string DefaultHistoryPath() {
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder))) return {};
    const std::string path = Utf8FromWide(folder);
    CoTaskMemFree(folder);
    return path.empty() ? path : path + "\\VQ8 config\\history.sqlite";
}

EventPlace EventPlaceNow(const std::string& port) {
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                  utc.wMinute, utc.wSecond);
    wchar_t user[UNLEN + 1]{};
    DWORD userSize = UNLEN + 1;
    if (!GetUserNameW(user, &userSize)) user[0] = L'\0';
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1]{};
    DWORD computerSize = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(computer, &computerSize)) computer[0] = L'\0';
    return {text, LocalTimeNow().utcOffsetMinutes, Utf8FromWide(user), Utf8FromWide(computer), port, {}};
}
