#include "history/history_location.h"

#include <filesystem>
#include <system_error>

std::optional<std::string> MakeHistoryFolder(const std::string& historyPath) {
    std::error_code error;
    std::filesystem::path folder;
    try {
        folder = std::filesystem::u8path(historyPath).parent_path();
    } catch (const std::system_error&) {
        return "the name is not UTF-8";
    }
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    return std::nullopt;
}
