#include "ui/trend_window.h"

#include "framework/dpi_change.h"
#include "framework/dpi_scale.h"
#include "framework/screen_fit.h"
#include "framework/static_text.h"
#include "ui/accessible_names.h"
#include "ui/window_palette.h"
#include "ui/trend_chart.h"

#include <algorithm>

namespace {

constexpr int Margin = 8;
constexpr int LabelHeight = 18;

}  // namespace

TrendWindow::TrendWindow(WindowObject* parentObject, TrendSeries& voltages, TrendSeries& values, int dpi)
    : Window(parentObject, "Trend"), createdDpi(dpi) {
    // A top-level window of its own, owned by the main window.
    SetStyle(WS_OVERLAPPEDWINDOW);
    SetSize(LayoutPixels(InitialWidth, LayoutDpiFor(dpi)), LayoutPixels(InitialHeight, LayoutDpiFor(dpi)));
    voltageLabel = new StaticText(this, "Voltage [mV]", 0, 0, 0, 0, 0, 0);
    voltageChart = new TrendChart(this, VoltageChartId, voltages, "mV");
    valueLabel = new StaticText(this, "Value", 0, 0, 0, 0, 0, 0);
    valueChart = new TrendChart(this, ValueChartId, values, "");
    NameControls(*this, TrendWindowNames);
}

TrendWindow::~TrendWindow() {
    DestroyNativeWindow();
}

const char* TrendWindow::ClassName() {
    return "Vq8TrendWindow";
}

void TrendWindow::FillClassInfo(WNDCLASSW& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hbrBackground = SurfaceBrush();
}

void TrendWindow::HandleMessage(MessageRecord& rec) {
    if (AnswerPaletteMessage(rec)) return;
    if (rec.message == WM_DPICHANGED) {
        OnDpiChanged(rec);
        return;
    }
    // The text size: a new message font.
    if (rec.message == WM_SETTINGCHANGE && rec.wParam == SPI_SETNONCLIENTMETRICS) ApplyDpi(layout.Dpi());
    // The window has no control to take the focus: Escape reaches it, and it hides as on its close box.
    if (rec.message == WM_KEYDOWN && rec.wParam == VK_ESCAPE) {
        Show(SW_HIDE);
        rec.result = 0;
        return;
    }
    Window::HandleMessage(rec);
}

void TrendWindow::OnWmClose(MessageRecord&) {
    Show(SW_HIDE);
}

void TrendWindow::OnWmSize(MessageRecord& rec) {
    Window::OnWmSize(rec);
    Layout();
}

void TrendWindow::OnCreated() {
    Window::OnCreated();
    ApplyDpi(createdDpi);
    // Its first size, grown with the text, within the screen: the charts take what there is.
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    const RECT area = WorkAreaOf(handle);
    const int fittingWidth = std::min<int>(bounds.right - bounds.left, area.right - area.left);
    const int fittingHeight = std::min<int>(bounds.bottom - bounds.top, area.bottom - area.top);
    if (fittingWidth != bounds.right - bounds.left || fittingHeight != bounds.bottom - bounds.top) {
        SetWindowPos(handle, nullptr, 0, 0, fittingWidth, fittingHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    KeepInWorkArea(handle);
}

void TrendWindow::OnDpiChanged(MessageRecord& rec) {
    const std::optional<DpiChange> change = ReadDpiChange(rec);
    if (!change) return;
    // The new DPI first: the move's WM_SIZE lays the charts out at it.
    ApplyDpi(change->dpi);
    MoveToSuggested(handle, *change);
    Layout();
}

void TrendWindow::ApplyDpi(int dpi) {
    layout.Apply(*this, dpi);
    voltageChart->SetDpi(layout.LayoutDpi());
    valueChart->SetDpi(layout.LayoutDpi());
    Layout();
}

void TrendWindow::Present() {
    Show(IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
}

void TrendWindow::Redraw() {
    if (handle == nullptr || !IsWindowVisible(handle)) return;
    voltageChart->Redraw();
    valueChart->Redraw();
}

void TrendWindow::Layout() {
    RECT client{};
    GetClientRect(handle, &client);
    const int margin = layout.Scale(Margin);
    const int labelHeight = layout.Scale(LabelHeight);
    const int chartWidth = client.right - 2 * margin;
    const int chartHeight = (client.bottom - 3 * margin - 2 * labelHeight) / 2;
    if (chartWidth <= 0 || chartHeight <= 0) return;
    int top = margin;
    MoveWindow(voltageLabel->handle, margin, top, chartWidth, labelHeight, TRUE);
    top += labelHeight;
    MoveWindow(voltageChart->handle, margin, top, chartWidth, chartHeight, TRUE);
    top += chartHeight + margin;
    MoveWindow(valueLabel->handle, margin, top, chartWidth, labelHeight, TRUE);
    top += labelHeight;
    MoveWindow(valueChart->handle, margin, top, chartWidth, chartHeight, TRUE);
}
