#include "core/figure_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string FigureText(double value, int decimals) {
    const double shown = ShownFigure(value, decimals);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, shown);
    return text;
}

double ShownFigure(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    const double shown = std::strtod(text, nullptr);
    // -0.0 and figures like -0.004 shown with 2 decimals read as 0.
    return shown == 0.0 ? 0.0 : shown;
}
