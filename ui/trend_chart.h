#pragma once

#include "framework/window.h"
#include "ui/core/trend_series.h"

#include <windows.h>

#include <memory>
#include <string>

// A live trend: the readings of a TrendSeries against a time axis in
// seconds, the value axis scaled to them with its limits written beside it,
// marked readings in another colour. Drawn into a memory bitmap and copied
// to the screen in one piece, so it never flickers. The series is the
// chart's own, or its owner's, which may feed it while the chart is not
// shown.
//
// It answers the registered message "Vq8TrendQuery" (trendQueryMessage)
// with its figures, for tests: wParam 0 the axis' low limit and 1 its high
// limit, in thousandths of the unit; 2 the readings shown, 3 those marked.
class TrendChart : public Window {
public:
    // A chart made in code; place it with SetBounds before it is created.
    // With a series of its own: the readings of the last `windowSeconds`, the
    // value axis at least `minimumSpan` wide.
    TrendChart(WindowObject* parentObject, int controlId, double windowSeconds, double minimumSpan, const char* unit);
    // Showing the owner's series, which outlives the chart's native window.
    TrendChart(WindowObject* parentObject, int controlId, TrendSeries& readings, const char* unit);

    const char* ClassName() override;
    void FillClassInfo(WNDCLASSA& classInfo) override;
    void HandleMessage(MessageRecord& rec) override;
    void PaintContent(PAINTSTRUCT& paint) override;

    // Position and size in the parent's client pixels.
    void SetBounds(const RECT& bounds);
    // Adds a reading taken now to the series and shows it.
    void AddReading(double value, bool marked);
    // Takes the marking off the readings shown.
    void Unmark();
    // Shows the series as it is now.
    void Redraw();
    // The DPI its margins are drawn at; its texts take the font that
    // WM_SETFONT gave it (its owner's, not the chart's to delete).
    void SetDpi(int dpi);

    // The figures the query message answers, by its wParam.
    enum Query : WPARAM { QueryLow = 0, QueryHigh = 1, QueryCount = 2, QueryMarked = 3 };

private:
    LRESULT Answer(WPARAM query) const;
    void Draw(HDC target, const RECT& area) const;

    // A 96-DPI design figure at the chart's DPI.
    int Scale(int designPixels) const;

    int dpi{96};
    HFONT font{};
    std::unique_ptr<TrendSeries> ownSeries;
    TrendSeries& series;
    std::string unit;
};

// The message number of "Vq8TrendQuery"; registered on first use.
UINT TrendQueryMessage();

// Seconds on the steady clock that the trends and the point figures share.
double TrendClockSeconds();
