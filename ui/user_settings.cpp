#include "ui/user_settings.h"

#include "ui/wide_text.h"

#include <windows.h>

#include <vector>

std::optional<std::string> ChosenHistoryPath() {
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, HistoryDatabaseValue, RRF_RT_REG_SZ, &type, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes < sizeof(wchar_t)) {
        return std::nullopt;
    }
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, HistoryDatabaseValue, RRF_RT_REG_SZ, &type, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring wide(text.data());
    if (wide.empty()) return std::nullopt;
    return Utf8FromUtf16(wide);
}

bool RememberHistoryPath(const std::string& path) {
    const std::optional<std::wstring> wide = Utf16FromUtf8(path);
    if (!wide) return false;
    const auto bytes = static_cast<DWORD>((wide->size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, HistoryDatabaseValue, REG_SZ, wide->c_str(), bytes) ==
           ERROR_SUCCESS;
}
