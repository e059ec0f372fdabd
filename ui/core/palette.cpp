/*
 * Chooses the colours of the windows and charts: the design's own on light grey, or the Windows
 * scheme's. ChoosePalette decides by the high contrast flag and by how readable the scheme's text
 * is on light grey, measured with the contrast ratio that WCAG defines.
 */
#include "ui/core/palette.h"

#include <algorithm>
#include <cmath>

namespace {

// The charts of the design, on white.
constexpr Colour ChartWhite{255, 255, 255};
constexpr Colour ChartAxisGrey{96, 96, 96};
constexpr Colour ChartGridGrey{224, 224, 224};
constexpr Colour ChartBlue{0, 64, 160};
constexpr Colour ChartRed{208, 0, 0};
constexpr Colour ChartOrange{208, 96, 0};

// Undoes the sRGB encoding of one channel. The curve is straight near black: 10 / 255 is about
// 0.0392 and is divided by 12.92, while 11 already takes the power.
double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

Palette LightGreyPalette(const SchemeColours& scheme) {
    Palette palette;
    palette.surface = LightGrey;
    palette.text = scheme.windowText;
    palette.staleText = scheme.grayText;
    palette.chartBackground = ChartWhite;
    palette.chartAxis = ChartAxisGrey;
    palette.chartGrid = ChartGridGrey;
    palette.chartLine = ChartBlue;
    palette.chartMarked = ChartRed;
    palette.chartFitted = ChartOrange;
    return palette;
}

// Text and ground in the pairs the scheme makes for each other: the button
// face's for the windows, the window's for the charts.
Palette SchemePalette(const SchemeColours& scheme) {
    Palette palette;
    palette.schemeColours = true;
    palette.surface = scheme.buttonFace;
    palette.text = scheme.buttonText;
    palette.staleText = scheme.grayText;
    palette.chartBackground = scheme.window;
    palette.chartAxis = scheme.windowText;
    palette.chartGrid = scheme.grayText;
    palette.chartLine = scheme.windowText;
    // The selection's colour marks, where it shows on the window's ground.
    const bool highlightShows = ContrastRatio(scheme.highlight, scheme.window) >= VisibleShapeContrast;
    // Where the highlight is too close to the ground, marked readings share the line's colour;
    // chartShapes then lets the chart set them apart with squares.
    palette.chartMarked = highlightShows ? scheme.highlight : scheme.windowText;
    palette.chartFitted = palette.chartMarked;
    palette.chartShapes = true;
    return palette;
}

}  // namespace

double RelativeLuminance(Colour colour) {
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

double ContrastRatio(Colour a, Colour b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    // The lighter colour is the numerator, so the order of the arguments does not matter: 1 for
    // equal colours, 1.05 / 0.05 = 21 for black and white.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Palette ChoosePalette(bool highContrast, const SchemeColours& scheme) {
    // Light grey is fixed but the text colour is the user's, so a pale text colour leads to the
    // scheme's own pairs even without high contrast.
    if (!highContrast && ContrastRatio(scheme.windowText, LightGrey) >= ReadableTextContrast) {
        return LightGreyPalette(scheme);
    }
    return SchemePalette(scheme);
}
