#pragma once

#include "demo/demo_transmitter.h"

#include <optional>
#include <string>

// What the tool remembers for the Windows user, under
// HKEY_CURRENT_USER\Software\VQ8 config.
inline constexpr const wchar_t* SettingsKey = L"Software\\VQ8 config";
inline constexpr const wchar_t* HistoryDatabaseValue = L"History database";
inline constexpr const wchar_t* HistoryPlaceValue = L"History place";
inline constexpr const wchar_t* HistoryServerValue = L"History server";
inline constexpr const wchar_t* HistoryServerPasswordValue = L"History server password";
inline constexpr const wchar_t* DemoProbeValue = L"Demo probe";

// The history file the technician chose (UTF-8), nothing when none was
// chosen or the value is no text.
std::optional<std::string> ChosenHistoryPath();
// Remembers the chosen history file; false when the registry refused it.
bool RememberHistoryPath(const std::string& path);

// Where the history goes besides the file: "file" (only there) or "server"
// (a team's server too). Anything else reads as the file only.
enum class HistoryPlace { File, Server };
HistoryPlace ChosenHistoryPlace();
bool RememberHistoryPlace(HistoryPlace place);

// The team server's connection string as typed (never with a password),
// nothing when none was kept.
std::optional<std::string> ChosenHistoryServer();
bool RememberHistoryServer(const std::string& connectionString);

// The server's password, kept protected for this Windows user
// (ui/protected_password.h); nothing when none was kept or it cannot be
// read back (another user's, damaged).
std::optional<std::string> ChosenServerPassword();
bool RememberServerPassword(const std::string& password);

// How the demonstration transmitter's probe moves: "still" for the user
// guide's pictures (tools/screenshots sets it); anything else, or none,
// reads as a live probe.
DemoProbeMotion ChosenDemoProbeMotion();
