#pragma once

#include "framework/message_record.h"

#include <windows.h>

#include <optional>

// WM_DPICHANGED as a window takes it: the new DPI and the rectangle the
// system suggests for the window at that DPI.
struct DpiChange {
    int dpi;
    RECT suggested;
};

// The change a WM_DPICHANGED brings, or nothing for one without a
// rectangle or a DPI (which changes nothing); the message is handled either way.
std::optional<DpiChange> ReadDpiChange(MessageRecord& rec);

// Moves and sizes `window` to the suggested rectangle.
void MoveToSuggested(HWND window, const DpiChange& change);
