#include "history/history_location.h"

std::optional<std::string> MakeHistoryFolder(const std::string& historyPath) {
    const std::size_t end = historyPath.find_last_of(PathSeparators);
    if (end == std::string::npos || end == 0) return std::nullopt;
    const std::string folder = historyPath.substr(0, end);
    if (FolderExists(folder)) return std::nullopt;
    // Each missing part in turn, from the first below what is there; a
    // network path (\\server\share\...) from below its share.
    std::size_t first = historyPath.find_first_of(PathSeparators, 1);
    if (first == 1) {
        for (int skipped = 0; skipped < 2 && first != std::string::npos; ++skipped) {
            first = historyPath.find_first_of(PathSeparators, first + 1);
        }
    }
    for (std::size_t part = first; part != std::string::npos && part <= end;
         part = historyPath.find_first_of(PathSeparators, part + 1)) {
        const std::string upTo = historyPath.substr(0, part);
        if (upTo.empty() || upTo.back() == ':' || FolderExists(upTo)) continue;
        if (std::optional<std::string> error = MakeFolder(upTo)) return error;
    }
    return std::nullopt;
}
