#pragma once

#include <windows.h>

#include <string>

// The menu and accelerators of the program that owns a window, read from
// its executable loaded as a data file: under Wine a menu handle of another
// process cannot be walked.

// Every item of the first menu resource as "POPUP>TEXT=ID", separated by
// '|'; a separator is "POPUP>-". Empty when there is none.
std::string MenuItems(HWND window);

// Every accelerator of the first accelerator table as "Ctrl+S=201",
// separated by '|'.
std::string Accelerators(HWND window);

// Presses the keys of `chord` ("ctrl+s", "f1") as keyboard input to the
// window's thread, the window brought to the front first.
bool PressChord(HWND window, const std::string& chord);
