#pragma once

#include "framework/text_scale.h"

#include <windows.h>

// Pixels of the 96-DPI design at a window's DPI. The per-DPI calls of
// Windows 10 are looked up at run time, so that the program still starts on
// Windows 7, where the system DPI stands for every window.

// The window's DPI (GetDpiForWindow), else the system's.
int WindowDpi(HWND window);
// The system DPI (the screen's LOGPIXELSY).
int SystemDpi();

// A design figure at `dpi`: MulDiv(pixels, dpi, 96).
int Scaled(int designPixels, int dpi);
// A design rectangle at `dpi`, each edge scaled.
RECT ScaledRect(const RECT& design, int dpi);

// The font of the non-client metrics' message box text at `dpi`
// (SystemParametersInfoForDpi, else the system's scaled from its DPI).
LOGFONTW MessageFontForDpi(int dpi);
// The same for the menu bar's font.
LOGFONTW MenuFontForDpi(int dpi);
// The layout DPI of a window at `dpi` (TextLayoutDpi): the DPI, raised
// where the message font at that DPI is larger than the design's 9 pt.
int LayoutDpiFor(int dpi);
// A system metric at `dpi` (GetSystemMetricsForDpi, else the system's scaled).
int SystemMetricForDpi(int index, int dpi);
// The frame around a client area at `dpi`: `client` grown by it
// (AdjustWindowRectExForDpi, else AdjustWindowRectEx scaled).
RECT WindowRectForDpi(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi);
