#pragma once

#include <windows.h>

#include <string>

// A status bar of another process, read through memory of that process:
// under Wine, as on Windows, SB_GETTEXT and TTM_GETTEXT carry pointers that
// only the bar's own process can write to, so the driver lends it a block.

// Every part's text, separated by '|'; empty when the process cannot be reached.
std::string StatusBarParts(HWND bar, bool& read);

// The text of the tooltip that the bar's owner keeps over `part` (a
// tooltip control owned by the bar's top-level window, with a tool for the
// bar and the part's number); `found` false when there is none.
std::string StatusBarTip(HWND bar, int part, bool& found);
