#include "ui/user_settings.h"

#include "ui/protected_password.h"
#include "ui/wide_text.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

constexpr const wchar_t* FilePlace = L"file";
constexpr const wchar_t* ServerPlace = L"server";
constexpr const wchar_t* StillProbe = L"still";

// The value's bytes when it is of `type`; nothing when it is missing or of another type.
std::optional<std::vector<std::uint8_t>> ReadValue(const wchar_t* name, DWORD flags) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, name, flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Room for a terminator that a REG_SZ written without one is given.
    std::vector<std::uint8_t> data(bytes + sizeof(wchar_t));
    bytes = static_cast<DWORD>(data.size());
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, name, flags, nullptr, data.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(bytes);
    return data;
}

std::optional<std::wstring> ReadWideText(const wchar_t* name) {
    const std::optional<std::vector<std::uint8_t>> data = ReadValue(name, RRF_RT_REG_SZ);
    if (!data || data->size() < sizeof(wchar_t)) return std::nullopt;
    std::wstring text(reinterpret_cast<const wchar_t*>(data->data()), data->size() / sizeof(wchar_t));
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    return text;
}

std::optional<std::string> ReadText(const wchar_t* name) {
    const std::optional<std::wstring> wide = ReadWideText(name);
    if (!wide || wide->empty()) return std::nullopt;
    return Utf8FromUtf16(*wide);
}

bool WriteWideText(const wchar_t* name, const std::wstring& text) {
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, name, REG_SZ, text.c_str(), bytes) == ERROR_SUCCESS;
}

bool WriteText(const wchar_t* name, const std::string& text) {
    const std::optional<std::wstring> wide = Utf16FromUtf8(text);
    return wide && WriteWideText(name, *wide);
}

}  // namespace

std::optional<std::string> ChosenHistoryPath() { return ReadText(HistoryDatabaseValue); }

bool RememberHistoryPath(const std::string& path) { return WriteText(HistoryDatabaseValue, path); }

HistoryPlace ChosenHistoryPlace() {
    return ReadWideText(HistoryPlaceValue) == std::wstring(ServerPlace) ? HistoryPlace::Server : HistoryPlace::File;
}

bool RememberHistoryPlace(HistoryPlace place) {
    return WriteWideText(HistoryPlaceValue, place == HistoryPlace::Server ? ServerPlace : FilePlace);
}

std::optional<std::string> ChosenHistoryServer() { return ReadText(HistoryServerValue); }

bool RememberHistoryServer(const std::string& connectionString) {
    return WriteText(HistoryServerValue, connectionString);
}

std::optional<std::string> ChosenServerPassword() {
    const std::optional<std::vector<std::uint8_t>> kept = ReadValue(HistoryServerPasswordValue, RRF_RT_REG_BINARY);
    if (!kept) return std::nullopt;
    return UnprotectPassword(*kept);
}

bool RememberServerPassword(const std::string& password) {
    const std::optional<std::vector<std::uint8_t>> kept = ProtectPassword(password);
    if (!kept) return false;
    return RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, HistoryServerPasswordValue, REG_BINARY, kept->data(),
                           static_cast<DWORD>(kept->size())) == ERROR_SUCCESS;
}

DemoProbeMotion ChosenDemoProbeMotion() {
    return ReadWideText(DemoProbeValue) == std::wstring(StillProbe) ? DemoProbeMotion::Still : DemoProbeMotion::Live;
}
