#include "ui/core/status_part_forms.h"

std::vector<std::string> HistoryFileForms(const std::string& path, bool open, bool readOnly) {
    if (path.empty()) return {"History: off"};
    const std::string name = FileNameOf(path);
    if (!open) return {"History: off (" + name + " cannot be used)", "History: off"};
    if (readOnly) return {"History: " + name + " (read only)", "History: read only"};
    return {"History: " + name, "History: this PC"};
}

std::vector<std::string> SearchForms(const std::string& port) {
    return {"Finding the transmitter: " + port + " (Esc stops)", "Trying " + port + " (Esc stops)"};
}

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
