/*
 * Converts between UTF-16 and UTF-8. Lengths are passed explicitly, so embedded zeros survive and
 * no terminator is added.
 */
#include "tests/e2e/driver/utf8_text.h"

#include <windows.h>

std::string Utf8(std::wstring_view text) {
    const int units = static_cast<int>(text.size());
    // The first call only measures, the second fills a string of exactly that size. Empty input
    // measures 0 and gives an empty string, as a failed conversion does.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), units, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring Wide(std::string_view text) {
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), length);
    return wide;
}
