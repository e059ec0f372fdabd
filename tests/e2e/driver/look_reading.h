#pragma once

#include "tests/e2e/driver/command_line.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// How the tool's windows look: the fonts its controls draw with, the
// colours the screen shows, the theme and the common controls' version.
// Each function gives the driver's whole answer line, "ok ..." or "error ...".

// "fontface CONTROL": "ASKED|FACE|FAMILY" of the font the control draws
// with, as the tool reads it in its own process (framework/font_query.h).
std::string ControlFontFace(HWND control);

// "face NAME": the same for a font of that name made here: what the
// prefix's fonts and substitutes make of it.
std::string FaceOfName(const std::string& face);

// "glyphs CONTROL TEXT": each character of TEXT drawn alone in a copy of the
// control's font (the tool's, by the font query) as GDI draws it, font links
// included: "boxes=B distinct=D", B the characters drawn as the font's box
// for a character it has not (that of U+0378, which no font has), D the
// different pictures among all of them. A text the font draws whole has no
// box and as many pictures as different characters.
std::string DrawnGlyphs(HWND control, const std::string& text);

// "pixels CONTROL X Y W H": the colours of a rectangle of the control's
// client area as the screen shows it, "RRGGBB:COUNT" each, the most
// frequent first. A negative X or Y counts from the right or bottom edge,
// a W or H of 0 reaches to it, -N to N pixels before it.
std::string ScreenColours(HWND control, const CommandLine& command);

// How many pixels of each colour (0xRRGGBB) the screen shows in `area` of
// the window's client area; `read` false when the screen could not be read.
std::map<std::uint32_t, int> ScreenColourCounts(HWND window, const RECT& area, bool& read);
// " RRGGBB:COUNT" for each colour, the most frequent first; the `most`
// frequent only, unless 0.
std::string ColoursText(const std::map<std::uint32_t, int>& counts, std::size_t most);

// "idealsize CONTROL": a button's BCM_GETIDEALSIZE answer, "W H"; only the
// common controls version 6 answer it.
std::string IdealSize(HWND button);

// "theme": "themed" when the prefix's visual style is on, else "classic".
std::string ThemeState();
