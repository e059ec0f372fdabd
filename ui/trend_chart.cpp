#include "ui/trend_chart.h"

#include "framework/dpi_scale.h"
#include "core/figure_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr COLORREF Background = RGB(255, 255, 255);
constexpr COLORREF AxisColour = RGB(96, 96, 96);
constexpr COLORREF GridColour = RGB(224, 224, 224);
constexpr COLORREF LineColour = RGB(0, 64, 160);
constexpr COLORREF MarkedColour = RGB(208, 0, 0);
// Of the 96-DPI design.
constexpr int LeftMargin = 62;  // room for the value axis' limits
constexpr int BottomMargin = 16;
constexpr int EdgeMargin = 6;
constexpr int LimitDecimals = 2;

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
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

LRESULT Thousandths(double value) {
    return static_cast<LRESULT>(std::llround(value * 1000.0));
}

}  // namespace

UINT TrendQueryMessage() {
    static const UINT message = RegisterWindowMessageA("Vq8TrendQuery");
    return message;
}

double TrendClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TrendChart::TrendChart(WindowObject* parentObject, int controlId, double windowSeconds, double minimumSpan,
                       const char* unitText)
    : Window(parentObject, nullptr),
      ownSeries(std::make_unique<TrendSeries>(windowSeconds, minimumSpan)),
      series(*ownSeries),
      unit(unitText) {
    SetId(controlId);
}

TrendChart::TrendChart(WindowObject* parentObject, int controlId, TrendSeries& readings, const char* unitText)
    : Window(parentObject, nullptr),
      series(readings),
      unit(unitText) {
    SetId(controlId);
}

const char* TrendChart::ClassName() {
    return "Vq8TrendChart";
}

void TrendChart::FillClassInfo(WNDCLASSA& classInfo) {
    Window::FillClassInfo(classInfo);
    // The chart paints every pixel itself.
    classInfo.hbrBackground = nullptr;
}

void TrendChart::HandleMessage(MessageRecord& rec) {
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

LRESULT TrendChart::Answer(WPARAM query) const {
    const TrendRange range = series.Range();
    switch (query) {
    case QueryLow: return Thousandths(range.low);
    case QueryHigh: return Thousandths(range.high);
    case QueryCount: return static_cast<LRESULT>(series.Samples().size());
    case QueryMarked: return static_cast<LRESULT>(series.MarkedCount());
    default: return 0;
    }
}

void TrendChart::SetBounds(const RECT& bounds) {
    SetPlace(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void TrendChart::AddReading(double value, bool marked) {
    series.Add(TrendClockSeconds(), value, marked);
    Redraw();
}

void TrendChart::Unmark() {
    series.Unmark();
    Redraw();
}

void TrendChart::Redraw() {
    if (handle != nullptr) InvalidateRect(handle, nullptr, FALSE);
}

void TrendChart::SetDpi(int newDpi) {
    dpi = newDpi;
    Redraw();
}

int TrendChart::Scale(int designPixels) const {
    return Scaled(designPixels, dpi);
}

void TrendChart::PaintContent(PAINTSTRUCT& paint) {
    RECT area{};
    GetClientRect(handle, &area);
    if (area.right <= 0 || area.bottom <= 0) return;
    const HDC memory = CreateCompatibleDC(paint.hdc);
    {
        const Selected bitmap(memory, CreateCompatibleBitmap(paint.hdc, area.right, area.bottom));
        Draw(memory, area);
        BitBlt(paint.hdc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}

void TrendChart::Draw(HDC dc, const RECT& area) const {
    const HBRUSH background = CreateSolidBrush(Background);
    FillRect(dc, &area, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, AxisColour);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int edge = Scale(EdgeMargin);
    // Room for a line of text below the time axis and for the limits left of the value axis.
    const int bottomMargin = std::max(Scale(BottomMargin), static_cast<int>(metrics.tmHeight) + Scale(3));
    const int leftMargin = std::max(Scale(LeftMargin), 11 * static_cast<int>(metrics.tmAveCharWidth));
    const RECT plot{leftMargin, edge, area.right - edge, area.bottom - bottomMargin};
    if (plot.right <= plot.left || plot.bottom <= plot.top) return;
    const TrendRange range = series.Range();
    const double window = series.WindowSeconds();
    const double newest = series.Samples().empty() ? 0.0 : series.Samples().back().seconds;
    const int plotWidth = plot.right - plot.left;
    const int plotHeight = plot.bottom - plot.top;
    auto toX = [&](double seconds) {
        return plot.left + static_cast<int>(std::lround((seconds - (newest - window)) / window * plotWidth));
    };
    auto toY = [&](double value) {
        return plot.bottom - static_cast<int>(std::lround((value - range.low) / (range.high - range.low) * plotHeight));
    };

    {
        const Selected grid(dc, CreatePen(PS_SOLID, 1, GridColour));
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
        const Selected axis(dc, CreatePen(PS_SOLID, 1, AxisColour));
        MoveToEx(dc, plot.left, plot.top, nullptr);
        LineTo(dc, plot.left, plot.bottom);
        LineTo(dc, plot.right, plot.bottom);
    }
    // The value axis' limits beside it, the time axis in seconds before the newest reading.
    const std::string suffix = unit.empty() ? "" : " " + unit;
    const int gap = Scale(4);
    const int below = plot.bottom + Scale(2);
    Text(dc, plot.left - gap, plot.top - Scale(2), FigureText(range.high, LimitDecimals) + suffix, TA_RIGHT | TA_TOP);
    Text(dc, plot.left - gap, plot.bottom - static_cast<int>(metrics.tmHeight), FigureText(range.low, LimitDecimals) + suffix,
         TA_RIGHT | TA_TOP);
    Text(dc, plot.left, below, FigureText(-window, 0) + " s", TA_LEFT | TA_TOP);
    Text(dc, plot.left + plotWidth / 2, below, FigureText(-window / 2.0, 0) + " s", TA_CENTER | TA_TOP);
    Text(dc, plot.right, below, "0 s", TA_RIGHT | TA_TOP);

    const HRGN clip = CreateRectRgn(plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    SelectClipRgn(dc, clip);
    const HPEN linePen = CreatePen(PS_SOLID, 1, LineColour);
    const HPEN markedPen = CreatePen(PS_SOLID, Scale(2), MarkedColour);
    const HGDIOBJ before = SelectObject(dc, linePen);
    const TrendSample* previous = nullptr;
    for (const TrendSample& sample : series.Samples()) {
        const int px = toX(sample.seconds);
        const int py = toY(sample.value);
        SelectObject(dc, sample.marked ? markedPen : linePen);
        if (previous == nullptr) {
            MoveToEx(dc, px, py, nullptr);
            LineTo(dc, px + 1, py);
        } else {
            LineTo(dc, px, py);
        }
        previous = &sample;
    }
    SelectObject(dc, before);
    DeleteObject(linePen);
    DeleteObject(markedPen);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}
