#include "ui/core/status_part_forms.h"

#include "language/translation.h"
#include "language/translation.h"

// TRANSLATORS: the status bar's history part, each text then its short form
// for a narrow part; %s is the history file's name.
std::vector<std::string> HistoryFileForms(const std::string& path, bool open, bool readOnly) {
    if (path.empty()) return {Tr("History: off")};
    const std::string fileName = FileNameOf(path);
    const char* name = fileName.c_str();
    if (!open) return {Formatted(Tr("History: off (%s cannot be used)"), name), Tr("History: off")};
    if (readOnly) return {Formatted(Tr("History: %s (read only)"), name), Tr("History: read only")};
    return {Formatted(Tr("History: %s"), name), Tr("History: this PC")};
}

// TRANSLATORS: the status bar's first part while File > Find transmitter
// tries a port (%s, "COM3"), then its short form; Esc is the key.
std::vector<std::string> SearchForms(const std::string& port) {
    return {Formatted(Tr("Finding the transmitter: %s (Esc stops)"), port.c_str()),
            Formatted(Tr("Trying %s (Esc stops)"), port.c_str())};
}

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
