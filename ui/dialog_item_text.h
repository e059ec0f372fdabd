#pragma once

#include <windows.h>

#include <string>

// A dialog item's text as UTF-8 through the wide API, both ways: a name or
// an address in any script passes whatever the PC's ANSI code page. A text
// that is not valid in its encoding reads and shows as empty.
std::string DialogItemText(HWND dialog, int item);
void SetDialogItemText(HWND dialog, int item, const std::string& text);
