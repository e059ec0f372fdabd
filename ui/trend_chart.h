#pragma once

#include "ui/chart_view.h"
#include "ui/core/trend_series.h"

#include <windows.h>

#include <memory>
#include <string>

// A live trend: the readings of a TrendSeries against a time axis in
// seconds, the value axis scaled to them with its limits written beside it,
// marked readings in another colour (a ChartView). The series is the
// chart's own, or its owner's, which may feed it while the chart is not
// shown. Its query answers the series' range, its readings and those marked.
class TrendChart : public ChartView {
public:
    // A chart made in code; place it with SetBounds before it is created.
    // With a series of its own: the readings of the last `windowSeconds`, the
    // value axis at least `minimumSpan` wide.
    TrendChart(WindowObject* parentObject, int controlId, double windowSeconds, double minimumSpan, const char* unit);
    // Showing the owner's series, which outlives the chart's native window.
    TrendChart(WindowObject* parentObject, int controlId, TrendSeries& readings, const char* unit);

    const char* ClassName() override;

    // Adds a reading taken now to the series and shows it.
    void AddReading(double value, bool marked);
    // Takes the marking off the readings shown.
    void Unmark();

protected:
    ChartPicture Picture() const override;

private:
    std::unique_ptr<TrendSeries> ownSeries;
    TrendSeries& series;
    std::string unit;
};

// Seconds on the steady clock that the trends and the point figures share.
double TrendClockSeconds();
