#include "ui/window_palette.h"

namespace {

Colour ColourOf(COLORREF value) {
    return {GetRValue(value), GetGValue(value), GetBValue(value)};
}

Colour SystemColour(int index) {
    return ColourOf(GetSysColor(index));
}

bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)) return false;
    return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

Palette ReadPalette() {
    SchemeColours scheme;
    scheme.window = SystemColour(COLOR_WINDOW);
    scheme.windowText = SystemColour(COLOR_WINDOWTEXT);
    scheme.buttonFace = SystemColour(COLOR_BTNFACE);
    scheme.buttonText = SystemColour(COLOR_BTNTEXT);
    scheme.grayText = SystemColour(COLOR_GRAYTEXT);
    scheme.highlight = SystemColour(COLOR_HIGHLIGHT);
    scheme.highlightText = SystemColour(COLOR_HIGHLIGHTTEXT);
    return ChoosePalette(HighContrastOn(), scheme);
}

Palette& PaletteInUse() {
    static Palette palette = ReadPalette();
    return palette;
}

bool SamePalette(const Palette& a, const Palette& b) {
    return a.schemeColours == b.schemeColours && a.surface == b.surface && a.text == b.text &&
           a.staleText == b.staleText && a.chartBackground == b.chartBackground && a.chartAxis == b.chartAxis &&
           a.chartGrid == b.chartGrid && a.chartLine == b.chartLine && a.chartMarked == b.chartMarked &&
           a.chartFitted == b.chartFitted && a.chartShapes == b.chartShapes;
}

BOOL CALLBACK TellChild(HWND child, LPARAM) {
    SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

BOOL CALLBACK Repaint(HWND window, LPARAM) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

}  // namespace

const Palette& CurrentPalette() {
    return PaletteInUse();
}

COLORREF ColourRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

HBRUSH SurfaceBrush() {
    if (CurrentPalette().schemeColours) return GetSysColorBrush(COLOR_BTNFACE);
    return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void AnswerSurfaceColours(MessageRecord& rec) {
    const Palette& palette = CurrentPalette();
    const HDC dc = reinterpret_cast<HDC>(rec.wParam);
    if (rec.message == WM_CTLCOLORSTATIC) {
        SetBkColor(dc, ColourRef(palette.surface));
        // The design's labels keep the device context's own text colour.
        if (palette.schemeColours) {
            const bool enabled = IsWindowEnabled(reinterpret_cast<HWND>(rec.lParam)) != FALSE;
            SetTextColor(dc, ColourRef(enabled ? palette.text : palette.staleText));
        }
    }
    rec.result = reinterpret_cast<LRESULT>(SurfaceBrush());
}

bool AnswerPaletteMessage(MessageRecord& rec) {
    switch (rec.message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        AnswerSurfaceColours(rec);
        return true;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(rec.window, &client);
        FillRect(reinterpret_cast<HDC>(rec.wParam), &client, SurfaceBrush());
        rec.result = 1;
        return true;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        FollowSystemColours(rec);
        return false;
    default:
        return false;
    }
}

void FollowSystemColours(const MessageRecord& rec) {
    if (rec.message == WM_SYSCOLORCHANGE) EnumChildWindows(rec.window, TellChild, 0);
    const Palette now = ReadPalette();
    if (SamePalette(now, PaletteInUse())) return;
    PaletteInUse() = now;
    EnumThreadWindows(GetCurrentThreadId(), Repaint, 0);
}
