#pragma once

#include "tests/e2e/driver/command_line.h"

#include <windows.h>

#include <string>

// The driver's commands on the layout (docs/testing.md, "The driver"):
// dpi, bounds, places, font, room, roomfor, cut, menuroom, dpichanged,
// textsizechanged, move, workarea.
bool IsLayoutCommand(const std::string& verb);

// Runs one of them on the current window `window`; the answer line.
std::string RunLayoutCommand(HWND window, const CommandLine& command);
