#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Small files by a UTF-8 path, whole: a written file replaces the old one
// only once all of it is on disk, so that a failure never leaves half a
// file behind.

// The error's text, or nothing when the file was written.
std::optional<std::string> ReplaceFile(const std::string& path, const std::string& content);

struct FileText {
    bool opened{};    // false: `error` says why
    bool tooLarge{};  // larger than the limit; nothing read
    std::string text;
    std::string error;
};
FileText ReadFileText(const std::string& path, std::size_t maxBytes);
