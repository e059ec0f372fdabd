#pragma once

#include "history/history_events.h"

#include <optional>
#include <string>

// Where the history file lives by default, per user: on Windows
// %LOCALAPPDATA%\VQ8 config\history.sqlite, elsewhere
// $XDG_DATA_HOME/vq8config/history.sqlite (~/.local/share when unset).
// UTF-8; empty when the system names no such folder. One backend source
// file per platform implements it and EventPlaceNow.
std::string DefaultHistoryPath();

// Makes the folder a history file goes into, with its parents; the error's
// text, or nothing when it is there.
std::optional<std::string> MakeHistoryFolder(const std::string& historyPath);

// The platform's part: whether something, or a folder, is at `path`, and
// making one folder whose parent is there (nothing when made).
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);
std::optional<std::string> MakeFolder(const std::string& folder);
// The separators of a path's parts on this platform.
extern const char* const PathSeparators;

// The user, the computer and the time of an event happening now at `port`.
EventPlace EventPlaceNow(const std::string& port);
