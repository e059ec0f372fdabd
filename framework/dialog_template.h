#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the dialog manager takes from an extended dialog template
// (DLGTEMPLATEEX, as the resource compiler writes a DIALOGEX) to size the
// dialog: its style, its size in dialog units and, with DS_SETFONT, its
// font's point size and where the template keeps it. Read from the bytes
// alone, so that the window code can set another size into a copy.
struct DialogTemplateFont {
    std::uint32_t style;
    std::uint32_t exStyle;
    int widthUnits, heightUnits;
    int points;
    std::size_t pointsOffset;
    int weight;
    bool italic;
    std::uint8_t charset;
    std::u16string face;
};

// The template's font, or nothing for a template that is not extended, has
// no font (DS_SETFONT) or ends before it.
std::optional<DialogTemplateFont> ReadDialogTemplateFont(const std::uint8_t* bytes, std::size_t size);

// A copy of the template whose font is `points` large.
std::vector<std::uint8_t> WithDialogPoints(const std::uint8_t* bytes, std::size_t size, const DialogTemplateFont& font,
                                           int points);
