#include "ui/wide_text.h"

#include <climits>

std::optional<std::wstring> Utf16FromUtf8(std::string_view text) {
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, wide.data(), length) != length) {
        return std::nullopt;
    }
    return wide;
}

std::optional<std::string> Utf8FromUtf16(std::wstring_view text) {
    if (text.empty()) return std::string();
    if (text.size() > INT_MAX) return std::nullopt;
    const int units = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (length == 0) return std::nullopt;
    std::string narrow(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, narrow.data(), length, nullptr,
                            nullptr) != length) {
        return std::nullopt;
    }
    return narrow;
}

int WideMessageBox(HWND owner, const std::string& text, const char* caption, UINT type) {
    const std::wstring shown = Utf16FromUtf8(text).value_or(L"(This message's text is not valid UTF-8.)");
    // The tool's captions are plain ASCII.
    const std::wstring title = Utf16FromUtf8(caption).value_or(L"VQ8 config");
    return MessageBoxW(owner, shown.c_str(), title.c_str(), type);
}
