#include "ui/trend_window.h"

#include "framework/static_text.h"
#include "ui/font_face_query.h"
#include "ui/light_grey.h"
#include "ui/trend_chart.h"

namespace {

constexpr int Margin = 8;
constexpr int LabelHeight = 18;

}  // namespace

TrendWindow::TrendWindow(WindowObject* parentObject, TrendSeries& voltages, TrendSeries& values)
    : Window(parentObject, "Trend") {
    // A top-level window of its own, owned by the main window.
    SetStyle(WS_OVERLAPPEDWINDOW);
    SetSize(InitialWidth, InitialHeight);
    voltageLabel = new StaticText(this, "Voltage [mV]", 0, 0, 0, 0, 0, 0);
    voltageChart = new TrendChart(this, VoltageChartId, voltages, "mV");
    valueLabel = new StaticText(this, "Value", 0, 0, 0, 0, 0, 0);
    valueChart = new TrendChart(this, ValueChartId, values, "");
}

const char* TrendWindow::ClassName() {
    return "Vq8TrendWindow";
}

void TrendWindow::FillClassInfo(WNDCLASSA& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hbrBackground = LightGreyBrush();
}

void TrendWindow::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_CTLCOLORSTATIC || rec.message == WM_CTLCOLORBTN) {
        AnswerLightGrey(rec);
        return;
    }
    if (rec.message == FontFaceQueryMessage()) {
        AnswerFontFaceQuery(handle, rec);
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
    const int chartWidth = client.right - 2 * Margin;
    const int chartHeight = (client.bottom - 3 * Margin - 2 * LabelHeight) / 2;
    if (chartWidth <= 0 || chartHeight <= 0) return;
    int top = Margin;
    MoveWindow(voltageLabel->handle, Margin, top, chartWidth, LabelHeight, TRUE);
    top += LabelHeight;
    MoveWindow(voltageChart->handle, Margin, top, chartWidth, chartHeight, TRUE);
    top += chartHeight + Margin;
    MoveWindow(valueLabel->handle, Margin, top, chartWidth, LabelHeight, TRUE);
    top += LabelHeight;
    MoveWindow(valueChart->handle, Margin, top, chartWidth, chartHeight, TRUE);
}
