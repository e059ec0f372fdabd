#pragma once

// How a layout grows with the text. Every pixel figure of the tool is of a
// design at 96 DPI whose texts are 9 pt, Windows' message font since Vista
// (12 pixels high at 96 DPI). A window at a DPI lays its design out at a
// layout DPI: that DPI, or more where the message font is higher than 9 pt
// at that DPI (Windows' text size, "Make text bigger"), in the proportion
// of the two heights. A smaller message font (Wine's 8-pt Tahoma, 11
// pixels) leaves the design as it is.

// The DPI of the design that every pixel figure of the tool is written in.
constexpr int DesignDpi = 96;
// The height of the design's texts at 96 DPI in pixels: 9 pt.
constexpr int DesignTextHeight = 12;

// number * numerator / denominator rounded half away from zero, as Win32's
// MulDiv; -1 for a denominator of 0 or a result beyond an int, as it answers.
int MulDivRounded(int number, int numerator, int denominator);

// The design's text height at `dpi`, in pixels.
int DesignTextHeightAt(int dpi);

// The layout DPI of a window at `dpi` whose message font is `messageHeight`
// pixels high at that DPI (a LOGFONT's height: the sign does not matter).
int TextLayoutDpi(int dpi, int messageHeight);

// A design figure at a layout DPI.
int LayoutPixels(int designPixels, int layoutDpi);

// The largest layout DPI from `least` up to `wanted` at which a length of
// `designPixels` at that DPI and `fixedPixels` that do not grow with it (a
// window's frame and bars) fit in `available`; `least` when even that
// does not fit.
int FittingLayoutDpi(int wanted, int least, int designPixels, int fixedPixels, int available);

// A dialog template's font size for a layout DPI: its points in the
// proportion of the layout DPI to the dialog's DPI, never fewer.
int DialogPointSize(int templatePoints, int dpi, int layoutDpi);
