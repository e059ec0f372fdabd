#pragma once

#include "framework/scaled_layout.h"
#include "framework/window.h"

#include <windows.h>

class TrendChart;
class TrendSeries;

// The main window's trend (View > Trend): the probe voltage and the
// measured value of the last 10 minutes of polling, one chart each. Its
// owner feeds the series, also while the window is hidden; closing the
// window hides it. Its sizes are of the 96-DPI design, made at `dpi`
// (its owner's) and laid out again when it moves to a monitor of another DPI.
class TrendWindow : public Window {
public:
    TrendWindow(WindowObject* parentObject, TrendSeries& voltages, TrendSeries& values, int dpi);
    // Destroys the native window before the layout's font goes.
    ~TrendWindow() override;

    const char* ClassName() override;
    void FillClassInfo(WNDCLASSW& classInfo) override;
    // Called for every message: grey statics, a new DPI, Escape hides the window.
    void HandleMessage(MessageRecord& rec) override;
    // Called when the window is closed: it hides.
    void OnWmClose(MessageRecord& rec) override;
    // Called when the window has been resized: the charts share its height.
    void OnWmSize(MessageRecord& rec) override;
    void OnCreated() override;

    // Shows the window, in front.
    void Present();
    // Shows the series as they are now.
    void Redraw();

    static constexpr int VoltageChartId = 101;
    static constexpr int ValueChartId = 102;
    static constexpr int InitialWidth = 560;
    static constexpr int InitialHeight = 430;

private:
    // Places the labels and the charts in the client area at the layout's DPI.
    void Layout();
    // Called when the window has moved to a monitor of another DPI: takes
    // the suggested rectangle, font and places for the DPI of wParam.
    void OnDpiChanged(MessageRecord& rec);
    // The font and the charts' figures for `dpi`.
    void ApplyDpi(int dpi);

    ScaledLayout layout;
    int createdDpi{};

    Window* voltageLabel{};
    TrendChart* voltageChart{};
    Window* valueLabel{};
    TrendChart* valueChart{};
};
