#pragma once

#include "framework/font_query.h"

#include <windows.h>

#include <string>

// The tool's layout from another process: DPIs, the fonts its controls
// draw with (asked of the tool: a font of another process cannot be read
// here) and whether their texts fit in them.

// "SYSTEM WINDOW": the system DPI and the window's (GetDpiForWindow where
// this Windows has it, else the system's).
std::string DpiAnswer(HWND window);

// The font that the control draws with, written by the tool into a block
// of its own memory (the registered message "Vq8ControlFont" to the
// control's top-level window, framework/font_query.h); false when the tool
// did not answer. ControlFont: the LOGFONTW alone.
bool ControlFontAnswer(HWND control, FontQueryAnswer& answer);
bool ControlFont(HWND control, LOGFONTW& font);

// Whether the control's text fits in it, measured in its own font with its
// width and height taken `percent` / 100 times: "yes", or "no " and what was
// measured against what room. The room is the client area less what the
// control draws besides its text: a push button's edges, a check box's box,
// an edit's margins, a combo box's button, a status bar part's borders. A
// static whose client area holds two lines wraps (DT_WORDBREAK); any other
// text is one line. A combo box's every entry is measured, a status bar's
// every part.
std::string TextRoom(HWND control, int percent);

// The same for `text` as the control (part `part` of a status bar) would show it.
std::string TextRoomFor(HWND control, int percent, int part, const std::wstring& text);

// Every visible descendant of `window` whose text does not fit, as
// "id:N" (or "Class#K" without an id) and why, separated by '|'; empty when all fit.
std::string CutTexts(HWND window, int percent);

// Every descendant of `window` in creation order, as "NAME LEFT TOP WIDTH
// HEIGHT" in its parent's client coordinates, separated by '|'; NAME is
// "id:N", or "Class#K" (the K-th of its class, as the driver finds it) for
// one without an id.
std::string Descendants(HWND window);

// Every visible descendant of `window` in creation order with its text, read
// through the wide API, as "NAME=TEXT" (NAME as Descendants names it, a line
// break as \n), separated by '|'.
std::string ShownDescendantTexts(HWND window);

// Whether the window's menu bar holds its entries in one row, in the menu
// font of the window's DPI: "yes", or "no " and the figures.
std::string MenuRoom(HWND window);

// Sends WM_DPICHANGED as Windows does when the window moves to a monitor of
// `dpi`, with `suggested` (screen coordinates) lent in the window's process;
// answers once the window has handled it.
bool SendDpiChanged(HWND window, int dpi, const RECT& suggested);

// Sends WM_SETTINGCHANGE as Windows does after a new text size
// (SPI_SETNONCLIENTMETRICS, "WindowMetrics"; Wine carries the text across
// processes); answers once the window has handled it.
bool SendTextSizeChange(HWND window);
