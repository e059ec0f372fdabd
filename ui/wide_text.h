#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Text between the portable code's UTF-8 and the wide (UTF-16) Win32 API,
// which is the one that reaches every file name whatever the PC's ANSI code
// page. Text that is not valid in its encoding (a broken UTF-8 sequence, a
// lone surrogate) gives nothing: never a silent replacement.
std::optional<std::wstring> Utf16FromUtf8(std::string_view text);
std::optional<std::string> Utf8FromUtf16(std::wstring_view text);

// A message box with a UTF-8 text, shown through the wide API so that a
// file name in it comes out as it is.
int WideMessageBox(HWND owner, const std::string& text, const char* caption, UINT type);
