#include "ui/file_io.h"

#include "ui/wide_text.h"
#include "language/translation.h"

#include <vector>

namespace {

// The folder part of a path, with its trailing backslash; "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

}  // namespace

std::string SystemErrorText(DWORD error) {
    wchar_t text[256]{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, static_cast<DWORD>(std::size(text)), nullptr);
    // In the user's language, which the ANSI code page may not hold.
    std::string message = Utf8FromUtf16(std::wstring_view(text, length)).value_or(std::string());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    // TRANSLATORS: a reason the system gives no words for: its error number.
    if (message.empty()) message = Formatted(Tr("system error %lu"), static_cast<unsigned long>(error));
    return message;
}

std::optional<std::string> ReplaceFileContent(const std::wstring& path, const std::string& content) {
    wchar_t temporary[MAX_PATH]{};
    if (GetTempFileNameW(FolderOf(path).c_str(), L"vq8", 0, temporary) == 0) return SystemErrorText(GetLastError());
    const HANDLE file =
        CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        return SystemErrorText(error);
    }
    DWORD written = 0;
    const bool complete = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                          written == content.size() && FlushFileBuffers(file);
    const DWORD writeError = GetLastError();
    const bool closed = CloseHandle(file) != 0;
    if (!complete || !closed) {
        DeleteFileW(temporary);
        return SystemErrorText(complete ? GetLastError() : writeError);
    }
    if (!MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        return SystemErrorText(error);
    }
    return std::nullopt;
}

FileContent ReadSmallFile(const std::wstring& path, std::size_t maxBytes) {
    FileContent content;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        content.error = SystemErrorText(GetLastError());
        return content;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        content.error = SystemErrorText(GetLastError());
        CloseHandle(file);
        return content;
    }
    content.opened = true;
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        content.tooLarge = true;
        CloseHandle(file);
        return content;
    }
    // One byte more than allowed shows a file that grew since its size was taken.
    std::vector<char> buffer(maxBytes + 1);
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
        content.opened = false;
        content.error = SystemErrorText(GetLastError());
    } else if (read > maxBytes) {
        content.tooLarge = true;
    } else {
        content.text.assign(buffer.data(), read);
    }
    CloseHandle(file);
    return content;
}
