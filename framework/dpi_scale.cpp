#include "framework/dpi_scale.h"

#include <initializer_list>

namespace {

using DpiForWindowCall = UINT(WINAPI*)(HWND);
using ParametersForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using MetricsForDpiCall = int(WINAPI*)(int, UINT);
using AdjustForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// A function of user32 by name, or null where this Windows has none.
template <typename Call>
Call User32Call(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    // GetProcAddress gives a generic pointer; its type is the named function's.
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// A system figure of the system DPI at `dpi`; the sign stays (font heights are negative).
int FromSystemDpi(int pixels, int dpi) {
    return MulDiv(pixels, dpi, SystemDpi());
}

}  // namespace

int WindowDpi(HWND window) {
    static const auto dpiForWindow = User32Call<DpiForWindowCall>("GetDpiForWindow");
    if (dpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = dpiForWindow(window);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : DesignDpi;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : DesignDpi;
}

int Scaled(int designPixels, int dpi) {
    return MulDiv(designPixels, dpi, DesignDpi);
}

RECT ScaledRect(const RECT& design, int dpi) {
    return RECT{Scaled(design.left, dpi), Scaled(design.top, dpi), Scaled(design.right, dpi),
                Scaled(design.bottom, dpi)};
}

namespace {

// The non-client metrics at `dpi` (SystemParametersInfoForDpi, else the
// system's with their fonts scaled from its DPI).
NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi) {
    static const auto parametersForDpi = User32Call<ParametersForDpiCall>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi != nullptr &&
        parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)) != FALSE) {
        return metrics;
    }
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == FALSE) {
        // Older systems know the record without its last field.
        metrics.cbSize = sizeof metrics - sizeof metrics.iPaddedBorderWidth;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) == FALSE) {
            LOGFONTW fallback{};
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
            metrics.lfMessageFont = fallback;
            metrics.lfMenuFont = fallback;
        }
    }
    for (LOGFONTW* font : {&metrics.lfMessageFont, &metrics.lfMenuFont}) {
        font->lfHeight = FromSystemDpi(font->lfHeight, dpi);
        font->lfWidth = FromSystemDpi(font->lfWidth, dpi);
    }
    return metrics;
}

}  // namespace

LOGFONTW MessageFontForDpi(int dpi) {
    return NonClientMetricsForDpi(dpi).lfMessageFont;
}

int LayoutDpiFor(int dpi) {
    return TextLayoutDpi(dpi, MessageFontForDpi(dpi).lfHeight);
}

LOGFONTW MenuFontForDpi(int dpi) {
    return NonClientMetricsForDpi(dpi).lfMenuFont;
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto metricsForDpi = User32Call<MetricsForDpiCall>("GetSystemMetricsForDpi");
    if (metricsForDpi != nullptr) return metricsForDpi(index, static_cast<UINT>(dpi));
    return FromSystemDpi(GetSystemMetrics(index), dpi);
}

RECT WindowRectForDpi(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi) {
    static const auto adjustForDpi = User32Call<AdjustForDpiCall>("AdjustWindowRectExForDpi");
    const BOOL withMenu = menu ? TRUE : FALSE;
    if (adjustForDpi != nullptr) {
        adjustForDpi(&client, style, withMenu, exStyle, static_cast<UINT>(dpi));
        return client;
    }
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, withMenu, exStyle);
    client.left += FromSystemDpi(frame.left, dpi);
    client.top += FromSystemDpi(frame.top, dpi);
    client.right += FromSystemDpi(frame.right, dpi);
    client.bottom += FromSystemDpi(frame.bottom, dpi);
    return client;
}
