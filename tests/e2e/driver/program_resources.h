#pragma once

#include <windows.h>

#include <string>

// The menu and accelerators of the program that owns a window, read from
// its executable loaded as a data file: under Wine a menu handle of another
// process cannot be walked.

// Every item of the first menu resource as "POPUP>TEXT=ID", separated by
// '|'; a separator is "POPUP>-". Empty when there is none.
std::string MenuItems(HWND window);

// The texts of the dialog template `templateId` of the program's resources
// (UTF-16 there, as every dialog shows them at first): "ok title=CAPTION"
// and "|NAME=TEXT" for each item with a text, in template order, NAME as the
// driver names the dialog's control ("id:N", or "Class#K" without an id);
// or an error.
std::string DialogTemplateTexts(HWND window, int templateId);

// The window's menu as the tool shows it now, in MenuItems' form, read by
// the tool itself (its answer to the registered "Vq8MenuTexts", written as
// UTF-16 into a block of its memory): "ok ..." or an error.
std::string RuntimeMenuItems(HWND window);

// Every accelerator of the first accelerator table as "Ctrl+S=201",
// separated by '|'.
std::string Accelerators(HWND window);

// Presses the keys of `chord` ("ctrl+s", "f1") as keyboard input to the
// window's thread, the window brought to the front first.
bool PressChord(HWND window, const std::string& chord);
