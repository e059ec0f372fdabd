#pragma once

#include <cstdint>

// Which colours the tool's windows draw with: the light grey of the design,
// or the system's colours where the light grey would not read. Portable, so
// that the rule is tested natively; ui/window_palette.* reads the system and
// answers the colour messages with it.

struct Colour {
    std::uint8_t red{};
    std::uint8_t green{};
    std::uint8_t blue{};

    friend bool operator==(const Colour& a, const Colour& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend bool operator!=(const Colour& a, const Colour& b) { return !(a == b); }
};

// The grey every window, dialog and label of the design is drawn on.
inline constexpr Colour LightGrey{192, 192, 192};

// WCAG 2's relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(Colour colour);
// WCAG 2's contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with the
// lighter first: from 1 (the same) to 21 (black and white).
double ContrastRatio(Colour a, Colour b);

// The least ratio for text (WCAG 2, level AA), and for lines and shapes
// that must be told from their background (non-text contrast).
inline constexpr double ReadableTextContrast = 4.5;
inline constexpr double VisibleShapeContrast = 3.0;

// The system colours the palette takes (GetSysColor's COLOR_...).
struct SchemeColours {
    Colour window;         // COLOR_WINDOW
    Colour windowText;     // COLOR_WINDOWTEXT
    Colour buttonFace;     // COLOR_BTNFACE
    Colour buttonText;     // COLOR_BTNTEXT
    Colour grayText;       // COLOR_GRAYTEXT
    Colour highlight;      // COLOR_HIGHLIGHT
    Colour highlightText;  // COLOR_HIGHLIGHTTEXT
};

struct Palette {
    // The scheme's own colours throughout, not the light grey.
    bool schemeColours{};
    // Behind every window, dialog, label, check box and button's corner.
    Colour surface;
    // The labels' and value fields' text on it.
    Colour text;
    // A value that is not current, and a disabled control's text.
    Colour staleText;
    // The charts: their ground, axes with their figures, grid, the readings'
    // line, the marked readings, and the ageing's fitted line.
    Colour chartBackground;
    Colour chartAxis;
    Colour chartGrid;
    Colour chartLine;
    Colour chartMarked;
    Colour chartFitted;
    // The two series of a chart told apart by shape as well as colour: the
    // marked readings with markers, the fitted line dashed, the grid dotted.
    bool chartShapes{};
};

// The palette for a high-contrast flag (SPI_GETHIGHCONTRAST's
// HCF_HIGHCONTRASTON) and the scheme's colours: the light grey unless the
// flag is on or the scheme's window text reads on the grey at less than
// ReadableTextContrast (a dark or contrast scheme without the flag).
Palette ChoosePalette(bool highContrast, const SchemeColours& scheme);
