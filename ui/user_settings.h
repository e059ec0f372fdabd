#pragma once

#include <optional>
#include <string>

// What the tool remembers for the Windows user, under
// HKEY_CURRENT_USER\Software\VQ8 config.
inline constexpr const wchar_t* SettingsKey = L"Software\\VQ8 config";
inline constexpr const wchar_t* HistoryDatabaseValue = L"History database";

// The history file the technician chose (UTF-8), nothing when none was
// chosen or the value is no text.
std::optional<std::string> ChosenHistoryPath();
// Remembers the chosen history file; false when the registry refused it.
bool RememberHistoryPath(const std::string& path);
