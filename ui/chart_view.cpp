#include "ui/chart_view.h"

#include "framework/dpi_scale.h"
#include "framework/wide_text.h"
#include "core/figure_text.h"
#include "ui/window_palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Of the 96-DPI design.
constexpr int LeftMargin = 62;  // room for the value axis' limits
constexpr int BottomMargin = 16;
constexpr int EdgeMargin = 6;
constexpr int DotHalf = 3;
// Marked readings get a marker at least this far from the one before.
constexpr int MarkerSpacing = 12;

// A GDI object selected into a device context for the scope, then deleted.
class Selected {
public:
    Selected(HDC context, HGDIOBJ object) : dc(context), made(object), before(SelectObject(context, object)) {}
    ~Selected() {
        SelectObject(dc, before);
        DeleteObject(made);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc;
    HGDIOBJ made;
    HGDIOBJ before;
};

void Text(HDC dc, int x, int y, const std::string& text, UINT align) {
    SetTextAlign(dc, align);
    const std::wstring wide = WideText(text);
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

LRESULT Thousandths(double value) {
    return static_cast<LRESULT>(std::llround(value * 1000.0));
}

template <typename ToX, typename ToY>
void DrawCurve(HDC dc, const ChartCurve& curve, int dpi, const Palette& palette, const ToX& toX, const ToY& toY) {
    const HPEN linePen = CreatePen(curve.dashed ? PS_DASH : PS_SOLID, 1, curve.colour);
    const HPEN markedPen = CreatePen(PS_SOLID, Scaled(2, dpi), ColourRef(palette.chartMarked));
    const HGDIOBJ before = SelectObject(dc, linePen);
    const HBRUSH dot = CreateSolidBrush(curve.colour);
    const HBRUSH marker = CreateSolidBrush(ColourRef(palette.chartMarked));
    const int half = Scaled(DotHalf, dpi);
    const int spacing = Scaled(MarkerSpacing, dpi);
    int lastMarker = 0;
    bool anyMarker = false;
    bool first = true;
    for (const ChartPoint& point : curve.points) {
        const int px = toX(point.x);
        const int py = toY(point.y);
        if (!curve.joined) {
            const RECT square{px - half, py - half, px + half + 1, py + half + 1};
            FillRect(dc, &square, dot);
            continue;
        }
        SelectObject(dc, point.marked ? markedPen : linePen);
        if (first) {
            MoveToEx(dc, px, py, nullptr);
            LineTo(dc, px + 1, py);
        } else {
            LineTo(dc, px, py);
        }
        first = false;
        if (point.marked && palette.chartShapes && (!anyMarker || px - lastMarker >= spacing)) {
            // A square on the line, so that the marked readings differ by more than their colour.
            const RECT square{px - half, py - half, px + half + 1, py + half + 1};
            FillRect(dc, &square, marker);
            lastMarker = px;
            anyMarker = true;
        }
    }
    SelectObject(dc, before);
    DeleteObject(dot);
    DeleteObject(marker);
    DeleteObject(linePen);
    DeleteObject(markedPen);
}

}  // namespace

UINT TrendQueryMessage() {
    static const UINT message = RegisterWindowMessageW(L"Vq8TrendQuery");
    return message;
}

void DrawChart(HDC dc, const RECT& area, HFONT font, int dpi, const ChartPicture& picture) {
    const Palette& palette = CurrentPalette();
    const HBRUSH background = CreateSolidBrush(ColourRef(palette.chartBackground));
    FillRect(dc, &area, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, ColourRef(palette.chartAxis));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int edge = Scaled(EdgeMargin, dpi);
    // Room for a line of text below the x axis and for the limits left of the value axis.
    const int bottomMargin = std::max(Scaled(BottomMargin, dpi), static_cast<int>(metrics.tmHeight) + Scaled(3, dpi));
    const int leftMargin = std::max(Scaled(LeftMargin, dpi), 11 * static_cast<int>(metrics.tmAveCharWidth));
    const RECT plot{leftMargin, edge, area.right - edge, area.bottom - bottomMargin};
    if (plot.right <= plot.left || plot.bottom <= plot.top) return;
    const int plotWidth = plot.right - plot.left;
    const int plotHeight = plot.bottom - plot.top;
    const double xSpan = picture.xHigh > picture.xLow ? picture.xHigh - picture.xLow : 1.0;
    const double ySpan = picture.yHigh > picture.yLow ? picture.yHigh - picture.yLow : 1.0;
    const auto toX = [&](double x) {
        return plot.left + static_cast<int>(std::lround((x - picture.xLow) / xSpan * plotWidth));
    };
    const auto toY = [&](double y) {
        return plot.bottom - static_cast<int>(std::lround((y - picture.yLow) / ySpan * plotHeight));
    };
    {
        const Selected grid(dc, CreatePen(palette.chartShapes ? PS_DOT : PS_SOLID, 1, ColourRef(palette.chartGrid)));
        for (int quarter = 1; quarter < 4; ++quarter) {
            const int gx = plot.left + plotWidth * quarter / 4;
            MoveToEx(dc, gx, plot.top, nullptr);
            LineTo(dc, gx, plot.bottom);
            const int gy = plot.top + plotHeight * quarter / 4;
            MoveToEx(dc, plot.left, gy, nullptr);
            LineTo(dc, plot.right, gy);
        }
    }
    {
        const Selected axis(dc, CreatePen(PS_SOLID, 1, ColourRef(palette.chartAxis)));
        MoveToEx(dc, plot.left, plot.top, nullptr);
        LineTo(dc, plot.left, plot.bottom);
        LineTo(dc, plot.right, plot.bottom);
    }
    const std::string suffix = picture.yUnit.empty() ? "" : " " + picture.yUnit;
    const int gap = Scaled(4, dpi);
    const int below = plot.bottom + Scaled(2, dpi);
    Text(dc, plot.left - gap, plot.top - Scaled(2, dpi), FigureText(picture.yHigh, picture.yDecimals) + suffix,
         TA_RIGHT | TA_TOP);
    Text(dc, plot.left - gap, plot.bottom - static_cast<int>(metrics.tmHeight),
         FigureText(picture.yLow, picture.yDecimals) + suffix, TA_RIGHT | TA_TOP);
    Text(dc, plot.left, below, picture.xLabels[0], TA_LEFT | TA_TOP);
    Text(dc, plot.left + plotWidth / 2, below, picture.xLabels[1], TA_CENTER | TA_TOP);
    Text(dc, plot.right, below, picture.xLabels[2], TA_RIGHT | TA_TOP);

    const HRGN clip = CreateRectRgn(plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    SelectClipRgn(dc, clip);
    for (const ChartCurve& curve : picture.curves) DrawCurve(dc, curve, dpi, palette, toX, toY);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}

ChartView::ChartView(WindowObject* parentObject, int controlId) : Window(parentObject, nullptr) {
    SetId(controlId);
}

void ChartView::FillClassInfo(WNDCLASSW& classInfo) {
    Window::FillClassInfo(classInfo);
    // The chart paints every pixel itself.
    classInfo.hbrBackground = nullptr;
}

void ChartView::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_ERASEBKGND) {
        rec.result = 1;
        return;
    }
    if (rec.message == TrendQueryMessage()) {
        rec.result = Answer(rec.wParam);
        return;
    }
    if (rec.message == WM_SETFONT) {
        font = reinterpret_cast<HFONT>(rec.wParam);
        if (LowWord(static_cast<WPARAM>(rec.lParam)) != 0) Redraw();
        rec.result = 0;
        return;
    }
    if (rec.message == WM_GETFONT) {
        rec.result = reinterpret_cast<LRESULT>(font);
        return;
    }
    Window::HandleMessage(rec);
}

LRESULT ChartView::Answer(WPARAM query) const {
    const ChartPicture picture = Picture();
    const std::vector<ChartPoint> none;
    const std::vector<ChartPoint>& points = picture.curves.empty() ? none : picture.curves.front().points;
    switch (query) {
    case QueryLow: return Thousandths(picture.yLow);
    case QueryHigh: return Thousandths(picture.yHigh);
    case QueryCount: return static_cast<LRESULT>(points.size());
    case QueryMarked:
        return static_cast<LRESULT>(
            std::count_if(points.begin(), points.end(), [](const ChartPoint& point) { return point.marked; }));
    default: return 0;
    }
}

void ChartView::SetBounds(const RECT& bounds) {
    SetPlace(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void ChartView::Redraw() {
    if (handle != nullptr) InvalidateRect(handle, nullptr, FALSE);
}

void ChartView::SetDpi(int newDpi) {
    dpi = newDpi;
    Redraw();
}

void ChartView::PaintContent(PAINTSTRUCT& paint) {
    RECT area{};
    GetClientRect(handle, &area);
    if (area.right <= 0 || area.bottom <= 0) return;
    const HDC memory = CreateCompatibleDC(paint.hdc);
    {
        const Selected bitmap(memory, CreateCompatibleBitmap(paint.hdc, area.right, area.bottom));
        DrawChart(memory, area, font, dpi, Picture());
        BitBlt(paint.hdc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}
