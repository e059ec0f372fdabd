#pragma once

#include "framework/window.h"
#include "ui/core/trend_series.h"

#include <windows.h>

#include <string>

// A live trend: the readings of the last `windowSeconds` against a time
// axis in seconds, the value axis scaled to them with its limits written
// beside it, marked readings in another colour. Drawn into a memory bitmap
// and copied to the screen in one piece, so it never flickers.
//
// It answers the registered message "Vq8TrendQuery" (trendQueryMessage)
// with its figures, for tests: wParam 0 the axis' low limit and 1 its high
// limit, in thousandths of the unit; 2 the readings shown, 3 those marked.
class TrendChart : public Window {
public:
    // A chart made in code; place it with SetBounds before it is created.
    TrendChart(WindowObject* parentObject, int controlId, double windowSeconds, double minimumSpan, const char* unit);

    const char* ClassName() override;
    void FillClassInfo(WNDCLASSA& classInfo) override;
    void HandleMessage(MessageRecord& rec) override;
    void PaintContent(PAINTSTRUCT& paint) override;

    // Position and size in the parent's client pixels.
    void SetBounds(const RECT& bounds);
    // Adds a reading taken now.
    void AddReading(double value, bool marked);
    // Takes the marking off the readings shown.
    void Unmark();

    const TrendSeries& Series() const { return series; }

    // The figures the query message answers, by its wParam.
    enum Query : WPARAM { QueryLow = 0, QueryHigh = 1, QueryCount = 2, QueryMarked = 3 };

private:
    LRESULT Answer(WPARAM query) const;
    void Draw(HDC target, const RECT& area) const;
    void Redraw();

    TrendSeries series;
    std::string unit;
};

// The message number of "Vq8TrendQuery"; registered on first use.
UINT TrendQueryMessage();

// Seconds on the steady clock that the trends and the point figures share.
double TrendClockSeconds();
