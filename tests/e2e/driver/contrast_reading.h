#pragma once

#include <windows.h>

#include <string>

// What a contrast check needs of the tool's windows: the system's colours
// in the tool's prefix, and the pixels of each text a control shows.

// "syscolours": the colours the palette is chosen from, "NAME=RRGGBB" each
// (window, windowtext, buttonface, buttontext, graytext, highlight,
// highlighttext), the edges' the system draws controls with (shadow,
// lightedge, darkshadow, light: COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
// COLOR_3DDKSHADOW, COLOR_3DLIGHT), and "highcontrast=1" or "=0" for
// SPI_GETHIGHCONTRAST's flag.
std::string SystemColours();

// "textpixels CONTROL": the four most frequent colours of each place where
// the control draws a text, as the screen shows them: "NAME RRGGBB:COUNT
// ..." each, separated by '|'; nothing for a control without a text. The
// places: a static's or an edit's client area; a push button's inside its
// edges, a check box's right of its box, a group box's caption; a combo
// box's field left of its button; each status bar part with a text inside
// its edges ("partN"); a list view's header items wholly in sight
// ("headerN") and shown rows ("rowN"); a chart's value axis figures ("figures").
std::string TextRegions(HWND control);
