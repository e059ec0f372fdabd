#include "ui/ageing_chart.h"

#include "ui/window_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// The slope axis spans at least this much, in % points, and is padded by it.
constexpr double MinimumSpan = 4.0;

std::string DayText(long days) {
    const CalendarDay day = CivilFromDays(days);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

}  // namespace

AgeingChart::AgeingChart(WindowObject* parentObject, int controlId) : ChartView(parentObject, controlId) {}

const char* AgeingChart::ClassName() {
    return "Vq8AgeingChart";
}

void AgeingChart::ShowSlopes(std::vector<SlopeOnDay> slopes, const AgeingFit& fit) {
    shown = std::move(slopes);
    line = fit;
    Redraw();
}

ChartPicture AgeingChart::Picture() const {
    ChartPicture picture;
    picture.yUnit = "%";
    picture.yDecimals = 0;
    if (shown.empty()) return picture;
    ChartCurve slopes;
    slopes.joined = false;
    const Palette& palette = CurrentPalette();
    slopes.colour = ColourRef(palette.chartLine);
    double low = shown.front().slopePercent;
    double high = low;
    for (const SlopeOnDay& slope : shown) {
        slopes.points.push_back({static_cast<double>(DaysFromCivil(slope.day)), slope.slopePercent, false});
        low = std::min(low, slope.slopePercent);
        high = std::max(high, slope.slopePercent);
    }
    const long first = DaysFromCivil(shown.front().day);
    const long last = std::max(DaysFromCivil(shown.back().day), first + 1);
    // A little room either side, so that no calibration sits on an axis.
    const long margin = std::max(1L, (last - first) / 20);
    picture.xLow = static_cast<double>(first - margin);
    picture.xHigh = static_cast<double>(last + margin);
    picture.xLabels[0] = DayText(first - margin);
    picture.xLabels[2] = DayText(last + margin);
    const double middle = (low + high) / 2.0;
    const double half = std::max(MinimumSpan, high - low + MinimumSpan) / 2.0;
    picture.yLow = std::floor(middle - half);
    picture.yHigh = std::ceil(middle + half);
    picture.curves.push_back(std::move(slopes));
    if (line.fitted) {
        ChartCurve fitted;
        fitted.colour = ColourRef(palette.chartFitted);
        // Told from the calibrations by its dashes too, where the palette asks for shapes.
        fitted.dashed = palette.chartShapes;
        fitted.points.push_back({static_cast<double>(DaysFromCivil(line.lineStart)), line.lineStartPercent, false});
        fitted.points.push_back({static_cast<double>(DaysFromCivil(line.lineEnd)), line.lineEndPercent, false});
        picture.curves.push_back(std::move(fitted));
    }
    return picture;
}
