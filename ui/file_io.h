#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// Whole small files, read and written so that a failure never leaves half
// a file behind. Paths are UTF-16, for the wide API; texts UTF-8.

// The system's text for an error code, without its line break.
std::string SystemErrorText(DWORD error);

// Writes `content` to a temporary file beside `path`, flushes it and
// renames it over `path`. On failure the temporary file is removed, `path`
// is as it was, and the error's text is returned.
std::optional<std::string> ReplaceFileContent(const std::wstring& path, const std::string& content);

// The whole content of a file of at most `maxBytes` bytes.
struct FileContent {
    bool opened{};      // false: `error` says why it could not be opened or read
    bool tooLarge{};    // opened, but larger than maxBytes; nothing read
    std::string text;
    std::string error;
};
FileContent ReadSmallFile(const std::wstring& path, std::size_t maxBytes);
