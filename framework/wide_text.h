#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Text between the portable code's UTF-8 and the wide (UTF-16) Win32 API.
// The framework's and the tool's own calls take and give UTF-8; every text
// reaches the system through the wide API here, so that it shows whole
// whatever the PC's ANSI code page.

// Both ways, strictly: text that is not valid in its encoding (a broken
// UTF-8 sequence, a lone surrogate) gives nothing, never a silent
// replacement. For file names and what is kept.
std::optional<std::wstring> Utf16FromUtf8(std::string_view text);
std::optional<std::string> Utf8FromUtf16(std::wstring_view text);

// A text to show: a broken sequence shows as U+FFFD, since a label cannot
// refuse; a null text is empty.
std::wstring WideText(std::string_view text);
std::wstring WideText(const char* text);
// A text read from a window as UTF-8: a lone surrogate comes out as U+FFFD.
std::string Utf8Text(std::wstring_view text);

// A window's whole text, and a new one, through WM_GETTEXT and WM_SETTEXT's
// wide forms.
std::string WindowTextUtf8(HWND window);
bool SetWindowTextUtf8(HWND window, const char* text);

// Copies `text` into `buffer` of `size` bytes, terminated, cut to at most
// size - 1 bytes at the end of a whole character; the bytes copied, 0 (and
// nothing written) without room for the terminator.
int CopyWholeCharacters(std::string_view text, char* buffer, int size);
