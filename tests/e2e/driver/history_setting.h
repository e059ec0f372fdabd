#pragma once

#include <string>

// Sets the history file the tool opens at its start (the user's setting
// HKCU\Software\VQ8 config, "History database"), or removes the setting
// when `path` is empty: the default file again.
bool SetHistoryFile(const std::string& path);
