#pragma once

#include "framework/window.h"

#include <windows.h>

#include <string>
#include <vector>

// What a chart shows: curves of points on two axes, the value axis' limits
// written beside it and three labels under the other axis (left, middle,
// right). The live trend and the probe's ageing both draw through it.
struct ChartPoint {
    double x{};
    double y{};
    bool marked{};  // the line to it in the marked colour (and a marker, where the palette tells series by shape)
};

struct ChartCurve {
    std::vector<ChartPoint> points;
    bool joined{true};  // a line through the points; else a square at each
    bool dashed{};      // the line dashed
    COLORREF colour{};
};

struct ChartPicture {
    double xLow{};
    double xHigh{1.0};
    double yLow{};
    double yHigh{1.0};
    std::string xLabels[3];
    std::string yUnit;  // after the limits' figures
    int yDecimals{2};
    std::vector<ChartCurve> curves;
};

// A chart window of the tool's own class, drawn in code with the font its
// owner gives it (WM_SETFONT) and its margins at the DPI its owner sets;
// drawn into a memory bitmap and copied to the screen in one piece, so it
// never flickers. A derived type says what it shows (Picture).
//
// It answers the registered message "Vq8TrendQuery" (TrendQueryMessage)
// with its figures, for tests: wParam 0 the value axis' low limit and 1 its
// high limit, in thousandths of the unit; 2 the points of its first curve,
// 3 those of them marked.
class ChartView : public Window {
public:
    ChartView(WindowObject* parentObject, int controlId);

    void FillClassInfo(WNDCLASSW& classInfo) override;
    void HandleMessage(MessageRecord& rec) override;
    void PaintContent(PAINTSTRUCT& paint) override;

    // Position and size in the parent's client pixels.
    void SetBounds(const RECT& bounds);
    // Shows the picture as it is now.
    void Redraw();
    // The DPI its margins are drawn at; its texts take the font that
    // WM_SETFONT gave it (its owner's, not the chart's to delete).
    void SetDpi(int dpi);

    // The figures the query message answers, by its wParam.
    enum Query : WPARAM { QueryLow = 0, QueryHigh = 1, QueryCount = 2, QueryMarked = 3 };

protected:
    // What the chart shows now.
    virtual ChartPicture Picture() const = 0;

private:
    LRESULT Answer(WPARAM query) const;

    int dpi{96};
    HFONT font{};
};

// Draws `picture` into `area` of `dc`: the background, a grid of quarters,
// the axes, their texts in `font` and the curves, margins at `dpi`, in the
// colours of the palette in use (ui/window_palette.h).
void DrawChart(HDC dc, const RECT& area, HFONT font, int dpi, const ChartPicture& picture);

// The message number of "Vq8TrendQuery"; registered on first use.
UINT TrendQueryMessage();
