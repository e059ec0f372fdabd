#pragma once

#include <string>
#include <vector>

// Status bar texts besides the connection's (ui/core/connection_status),
// each as its forms: the whole text first, then shorter ones for a part
// too narrow for it. A part shows the first form that fits it; its
// tooltip keeps the whole text.

// The history part while the history stays in a file on this PC, named by
// the file's name (the whole path is the part's tooltip):
// "History: history.sqlite", then "History: this PC";
// "History: other.sqlite (read only)", then "History: read only";
// "History: off (other.sqlite cannot be used)", then "History: off";
// "History: off" where the system names no folder for a file.
std::vector<std::string> HistoryFileForms(const std::string& path, bool open, bool readOnly);

// The state part while File > Find transmitter tries `port`:
// "Finding the transmitter: COM3 (Esc stops)", then "Trying COM3 (Esc stops)".
std::vector<std::string> SearchForms(const std::string& port);

// The last part of a Windows or POSIX path: "history.sqlite" of
// "C:\Users\anna\history.sqlite"; the whole text without a separator.
std::string FileNameOf(const std::string& path);
