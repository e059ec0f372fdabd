#include "language/language_setting_win32.h"

#include <windows.h>

#include <string>

namespace {

constexpr const wchar_t* SettingsKey = L"Software\\VQ8 config";
constexpr const wchar_t* LanguageValue = L"Language";
// A catalogue's name is a few letters; anything longer is no setting of ours.
constexpr DWORD LongestSetting = 64;

}  // namespace

std::string ReadLanguageSetting() {
    wchar_t value[LongestSetting + 1]{};
    DWORD size = sizeof(wchar_t) * LongestSetting;
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, LanguageValue, RRF_RT_REG_SZ, &type, value, &size) !=
        ERROR_SUCCESS)
        return {};
    // The names are ASCII; a value that is not is no name of a catalogue.
    std::string setting;
    for (const wchar_t* at = value; *at != L'\0'; ++at) {
        if (*at > 0x7F) return {};
        setting += static_cast<char>(*at);
    }
    return setting;
}

bool WriteLanguageSetting(const std::string& setting) {
    std::wstring value;
    for (const char c : setting) {
        if (static_cast<unsigned char>(c) > 0x7F) return false;
        value += static_cast<wchar_t>(c);
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG written = RegSetValueExW(key, LanguageValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}
