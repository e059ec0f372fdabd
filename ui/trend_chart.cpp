#include "ui/trend_chart.h"

#include "core/figure_text.h"
#include "session/session_clock.h"
#include "ui/window_palette.h"

#include <utility>

namespace {

constexpr int LimitDecimals = 2;

}  // namespace

double TrendClockSeconds() {
    return SystemClock().Seconds();
}

TrendChart::TrendChart(WindowObject* parentObject, int controlId, double windowSeconds, double minimumSpan,
                       const char* unitText)
    : ChartView(parentObject, controlId),
      ownSeries(std::make_unique<TrendSeries>(windowSeconds, minimumSpan)),
      series(*ownSeries),
      unit(unitText) {}

TrendChart::TrendChart(WindowObject* parentObject, int controlId, TrendSeries& readings, const char* unitText)
    : ChartView(parentObject, controlId), series(readings), unit(unitText) {}

const char* TrendChart::ClassName() {
    return "Vq8TrendChart";
}

void TrendChart::AddReading(double value, bool marked) {
    series.Add(TrendClockSeconds(), value, marked);
    Redraw();
}

void TrendChart::Unmark() {
    series.Unmark();
    Redraw();
}

ChartPicture TrendChart::Picture() const {
    ChartPicture picture;
    const TrendRange range = series.Range();
    const double window = series.WindowSeconds();
    const double newest = series.Samples().empty() ? 0.0 : series.Samples().back().seconds;
    picture.xLow = newest - window;
    picture.xHigh = newest;
    picture.yLow = range.low;
    picture.yHigh = range.high;
    picture.yUnit = unit;
    picture.yDecimals = LimitDecimals;
    // The time axis in seconds before the newest reading.
    picture.xLabels[0] = FigureText(-window, 0) + " s";
    picture.xLabels[1] = FigureText(-window / 2.0, 0) + " s";
    picture.xLabels[2] = "0 s";
    ChartCurve readings;
    readings.colour = ColourRef(CurrentPalette().chartLine);
    for (const TrendSample& sample : series.Samples()) readings.points.push_back({sample.seconds, sample.value, sample.marked});
    picture.curves.push_back(std::move(readings));
    return picture;
}
