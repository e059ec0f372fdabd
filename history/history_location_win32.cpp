#include "history/history_location.h"

#include "core/local_time.h"
#include "core/wide_text_win32.h"

#include <windows.h>
#include <lmcons.h>
#include <shlobj.h>

#include <cstdio>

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
    return {text, LocalTimeNow().utcOffsetMinutes, Utf8FromWide(user), Utf8FromWide(computer), port};
}
