#pragma once

#include "framework/window.h"

#include <windows.h>

class TrendChart;
class TrendSeries;

// The main window's trend (View > Trend): the probe voltage and the
// measured value of the last 10 minutes of polling, one chart each. Its
// owner feeds the series, also while the window is hidden; closing the
// window hides it.
class TrendWindow : public Window {
public:
    TrendWindow(WindowObject* parentObject, TrendSeries& voltages, TrendSeries& values);

    const char* ClassName() override;
    void FillClassInfo(WNDCLASSA& classInfo) override;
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
    void Layout();

    Window* voltageLabel{};
    TrendChart* voltageChart{};
    Window* valueLabel{};
    TrendChart* valueChart{};
};
