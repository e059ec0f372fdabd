#pragma once

#include <windows.h>

// A window that grows with its text still fits its screen where it can.

// The work area of the monitor that holds most of `window` (the nearest
// when none does).
RECT WorkAreaOf(HWND window);

// The largest layout DPI from `dpi` up to `wanted` at which `window` fits
// the work area of its monitor (FittingLayoutDpi, each way) with a client
// area of `design` (96-DPI pixels) and `barHeight` below it (a status bar),
// and its frame and menu bar as they are now.
int LayoutDpiToFit(HWND window, SIZE design, int barHeight, int dpi, int wanted);

// Whether the outer size of `window` fits the work area of its monitor.
bool FitsWorkArea(HWND window);

// Moves `window` into its monitor's work area as far as its size allows,
// its top-left corner always inside; a window inside stays where it is.
void KeepInWorkArea(HWND window);
