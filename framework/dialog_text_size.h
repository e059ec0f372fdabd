#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// A dialog's template for the text size. The dialog manager makes the
// dialog's font from the template's point size and face (DLGTEMPLATEEX):
// DS_SHELLFONT picks the system's dialog face, never a larger size, so a
// larger message font does not reach a template. Its dialog units follow
// its font, so a copy with the font's points in the proportion of the
// layout DPI to the dialog's DPI (DialogPointSize) grows the whole dialog
// with the text; at most as large as lets the dialog fit the work area of
// its owner's monitor, never smaller than the template's own.
struct TextSizedTemplate {
    // The copy to build the dialog from; empty for a template without a font of its own.
    std::vector<std::uint8_t> bytes;
    int templatePoints;
    int points;
};

// The template `name` of `module` (a name or MAKEINTRESOURCE) for a dialog owned by `owner`.
TextSizedTemplate TemplateForTextSize(HMODULE module, const char* name, HWND owner);
