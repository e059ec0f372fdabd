#include "tests/e2e/driver/contrast_reading.h"

#include "framework/dpi_scale.h"
#include "tests/e2e/driver/layout_reading.h"
#include "tests/e2e/driver/look_reading.h"
#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/window_lookup.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr UINT AnswerTimeoutMs = 20000;
constexpr std::size_t ColoursPerRegion = 4;

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
}

bool Is(const std::string& name, const char* wanted) {
    return lstrcmpiA(name.c_str(), wanted) == 0;
}

// A place of a text: in the client area of `window`.
struct Region {
    std::string name;
    HWND window;
    RECT area;
};

RECT Inset(RECT area, int dx, int dy) {
    InflateRect(&area, -dx, -dy);
    return area;
}

bool HasText(HWND control) {
    DWORD_PTR length = 0;
    return Send(control, WM_GETTEXTLENGTH, 0, 0, length) && length > 0;
}

// A rectangle a message writes into the control's own process.
bool RemoteRect(HWND control, UINT message, WPARAM wParam, RECT asked, RECT& answer) {
    RemoteBlock block(control, sizeof(RECT));
    DWORD_PTR done = 0;
    return block.Ready() && block.Write(0, &asked, sizeof asked) &&
           Send(control, message, wParam, reinterpret_cast<LPARAM>(block.At(0)), done) && done != 0 &&
           block.Read(0, &answer, sizeof answer);
}

// The width of the control's text in its own font, as the tool reports it.
int TextWidth(HWND control) {
    LOGFONTW logical{};
    if (!ControlFont(control, logical)) return 0;
    const std::string text = WindowText(control);
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], static_cast<int>(wide.size()))));
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontIndirectW(&logical);
    const HGDIOBJ before = SelectObject(dc, font);
    RECT area{};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
    return area.right - area.left;
}

void ButtonRegions(HWND button, const RECT& client, int dpi, std::vector<Region>& regions) {
    const auto type = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
        // The caption, inside its text's extent: the frame's line stops either side of it.
        const int left = Scaled(10, dpi);
        const int right = std::min<LONG>(client.right, Scaled(8, dpi) + TextWidth(button) - Scaled(2, dpi));
        LOGFONTW logical{};
        const int line = ControlFont(button, logical) ? std::abs(static_cast<int>(logical.lfHeight)) + Scaled(3, dpi)
                                                      : Scaled(14, dpi);
        regions.push_back({"caption", button, RECT{left, 0, right, std::min<LONG>(client.bottom, line)}});
        return;
    }
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
        type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        // Right of the box and the gap after it.
        regions.push_back({"text", button, RECT{Scaled(18, dpi), 0, client.right, client.bottom}});
        return;
    }
    regions.push_back({"text", button, Inset(client, Scaled(4, dpi), Scaled(3, dpi))});
}

void StatusBarRegions(HWND bar, int dpi, std::vector<Region>& regions) {
    DWORD_PTR parts = 0;
    if (!Send(bar, SB_GETPARTS, 0, 0, parts)) return;
    for (WPARAM part = 0; part < parts; ++part) {
        DWORD_PTR length = 0;
        if (!Send(bar, SB_GETTEXTLENGTHW, part, 0, length) || LOWORD(length) == 0) continue;
        RECT area{};
        if (!RemoteRect(bar, SB_GETRECT, part, RECT{}, area)) continue;
        // Inside the part's edge, where only its text is drawn.
        const int edge = SystemMetricForDpi(SM_CXEDGE, dpi) + Scaled(1, dpi);
        regions.push_back({"part" + std::to_string(part), bar, Inset(area, edge, edge)});
    }
}

void ListViewRegions(HWND list, int dpi, std::vector<Region>& regions) {
    DWORD_PTR header = 0;
    if (Send(list, LVM_GETHEADER, 0, 0, header) && header != 0) {
        const auto headerWindow = reinterpret_cast<HWND>(header);
        DWORD_PTR columns = 0;
        Send(headerWindow, HDM_GETITEMCOUNT, 0, 0, columns);
        RECT shown{};
        GetClientRect(headerWindow, &shown);
        for (WPARAM column = 0; column < columns; ++column) {
            RECT item{};
            if (!RemoteRect(headerWindow, HDM_GETITEMRECT, column, RECT{}, item)) continue;
            // A column scrolled out of sight shows nothing.
            RECT inside{};
            if (!IntersectRect(&inside, &item, &shown) || inside.right - inside.left < item.right - item.left) continue;
            regions.push_back({"header" + std::to_string(column), headerWindow, Inset(item, Scaled(3, dpi), Scaled(3, dpi))});
        }
    }
    DWORD_PTR count = 0;
    DWORD_PTR top = 0;
    DWORD_PTR page = 0;
    if (!Send(list, LVM_GETITEMCOUNT, 0, 0, count) || !Send(list, LVM_GETTOPINDEX, 0, 0, top) ||
        !Send(list, LVM_GETCOUNTPERPAGE, 0, 0, page)) {
        return;
    }
    RECT client{};
    GetClientRect(list, &client);
    for (DWORD_PTR row = top; row < count && row < top + page; ++row) {
        RECT bounds{};
        if (!RemoteRect(list, LVM_GETITEMRECT, row, RECT{LVIR_BOUNDS, 0, 0, 0}, bounds)) continue;
        bounds.right = std::min(bounds.right, client.right);
        regions.push_back({"row" + std::to_string(row), list, Inset(bounds, 0, Scaled(1, dpi))});
    }
}

std::vector<Region> RegionsOf(HWND control) {
    std::vector<Region> regions;
    if (!IsWindowVisible(control)) return regions;
    RECT client{};
    GetClientRect(control, &client);
    const int dpi = WindowDpi(control);
    const std::string name = ClassOf(control);
    if (Is(name, "Static") || Is(name, "Edit")) {
        if (HasText(control)) regions.push_back({"text", control, client});
    } else if (Is(name, "Button")) {
        if (HasText(control)) ButtonRegions(control, client, dpi, regions);
    } else if (Is(name, "ComboBox")) {
        const int button = SystemMetricForDpi(SM_CXVSCROLL, dpi);
        RECT field = Inset(client, Scaled(3, dpi), Scaled(3, dpi));
        field.right -= button;
        if (HasText(control)) regions.push_back({"text", control, field});
    } else if (Is(name, STATUSCLASSNAMEA)) {
        StatusBarRegions(control, dpi, regions);
    } else if (Is(name, WC_LISTVIEWA)) {
        ListViewRegions(control, dpi, regions);
    } else if (Is(name, "Vq8TrendChart") || Is(name, "Vq8AgeingChart")) {
        // Left of the value axis (at least 62 pixels of the design in): its limits' figures.
        regions.push_back({"figures", control, RECT{0, 0, std::min<LONG>(client.right, Scaled(60, dpi)), client.bottom}});
    }
    return regions;
}

std::string Hex(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

}  // namespace

std::string SystemColours() {
    const struct {
        const char* name;
        int index;
    } colours[] = {
        {"window", COLOR_WINDOW},     {"windowtext", COLOR_WINDOWTEXT}, {"buttonface", COLOR_BTNFACE},
        {"buttontext", COLOR_BTNTEXT}, {"graytext", COLOR_GRAYTEXT},    {"highlight", COLOR_HIGHLIGHT},
        {"highlighttext", COLOR_HIGHLIGHTTEXT}, {"shadow", COLOR_BTNSHADOW}, {"lightedge", COLOR_BTNHIGHLIGHT},
        {"darkshadow", COLOR_3DDKSHADOW},      {"light", COLOR_3DLIGHT},
    };
    std::string answer = "ok";
    for (const auto& colour : colours) answer += std::string(" ") + colour.name + "=" + Hex(GetSysColor(colour.index));
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                    (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    return answer + " highcontrast=" + (on ? "1" : "0");
}

std::string TextRegions(HWND control) {
    std::string answer = "ok";
    bool first = true;
    for (const Region& region : RegionsOf(control)) {
        if (region.area.right <= region.area.left || region.area.bottom <= region.area.top) continue;
        bool read = false;
        const auto counts = ScreenColourCounts(region.window, region.area, read);
        if (!read) return "error cannot read the screen";
        answer += (first ? " " : "|") + region.name + ColoursText(counts, ColoursPerRegion);
        first = false;
    }
    return answer;
}
