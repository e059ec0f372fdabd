#include "framework/screen_fit.h"

#include "framework/text_scale.h"

#include <algorithm>

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) != FALSE) return monitor.rcWork;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

int LayoutDpiToFit(HWND window, SIZE design, int barHeight, int dpi, int wanted) {
    RECT bounds{};
    RECT client{};
    if (GetWindowRect(window, &bounds) == FALSE || GetClientRect(window, &client) == FALSE) return wanted;
    const RECT area = WorkAreaOf(window);
    // The frame as it is: a window larger than the screen may have been cut to it.
    const int fixedWidth = bounds.right - bounds.left - client.right;
    const int fixedHeight = bounds.bottom - bounds.top - client.bottom + barHeight;
    return std::min(FittingLayoutDpi(wanted, dpi, design.cx, fixedWidth, area.right - area.left),
                    FittingLayoutDpi(wanted, dpi, design.cy, fixedHeight, area.bottom - area.top));
}

bool FitsWorkArea(HWND window) {
    RECT bounds{};
    if (GetWindowRect(window, &bounds) == FALSE) return true;
    const RECT area = WorkAreaOf(window);
    return bounds.right - bounds.left <= area.right - area.left && bounds.bottom - bounds.top <= area.bottom - area.top;
}

void KeepInWorkArea(HWND window) {
    RECT bounds{};
    if (GetWindowRect(window, &bounds) == FALSE) return;
    const RECT area = WorkAreaOf(window);
    const int left = std::max(std::min(bounds.left, area.right - (bounds.right - bounds.left)), area.left);
    const int top = std::max(std::min(bounds.top, area.bottom - (bounds.bottom - bounds.top)), area.top);
    if (left == bounds.left && top == bounds.top) return;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
