#include "tests/e2e/driver/layout_reading.h"

#include "framework/dpi_scale.h"
#include "tests/e2e/driver/program_resources.h"
#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/utf8_text.h"
#include "tests/e2e/driver/window_lookup.h"

#include <commctrl.h>

#include <sstream>
#include <vector>

namespace {

constexpr UINT AnswerTimeoutMs = 20000;

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!Send(window, WM_GETTEXTLENGTH, 0, 0, length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    Send(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), copied);
    text.resize(copied);
    return text;
}

// The combo box's entries, read with the wide messages (the ANSI ones come back wide across processes).
std::vector<std::wstring> Entries(HWND combo) {
    std::vector<std::wstring> entries;
    DWORD_PTR count = 0;
    if (!Send(combo, CB_GETCOUNT, 0, 0, count)) return entries;
    for (WPARAM index = 0; index < count; ++index) {
        DWORD_PTR length = 0;
        if (!Send(combo, CB_GETLBTEXTLEN, index, 0, length) || static_cast<LRESULT>(length) < 0) continue;
        std::wstring entry(length + 1, L'\0');
        DWORD_PTR ignored = 0;
        Send(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&entry[0]), ignored);
        entry.resize(length);
        entries.push_back(entry);
    }
    return entries;
}

// A copy of a font in this process, selected into a screen context for measuring.
class Measuring {
public:
    explicit Measuring(const LOGFONTW& logical)
        : dc(CreateCompatibleDC(nullptr)), font(CreateFontIndirectW(&logical)), before(SelectObject(dc, font)) {
        GetTextMetricsW(dc, &metrics);
    }
    ~Measuring() {
        SelectObject(dc, before);
        DeleteObject(font);
        DeleteDC(dc);
    }
    Measuring(const Measuring&) = delete;
    Measuring& operator=(const Measuring&) = delete;

    // The text's extent in one line, or wrapped at `wrapWidth` when it is above 0.
    SIZE Extent(const std::wstring& text, bool prefix, int wrapWidth) const {
        RECT area{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
        UINT flags = DT_CALCRECT | DT_EXPANDTABS | (prefix ? 0u : DT_NOPREFIX);
        flags |= wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
        const std::wstring shown = text.empty() ? L" " : text;
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area, flags);
        if (text.empty()) area.right = 0;
        return SIZE{area.right - area.left, area.bottom - area.top};
    }
    int LineHeight() const { return metrics.tmHeight; }

private:
    HDC dc;
    HFONT font;
    HGDIOBJ before;
    TEXTMETRICW metrics{};
};

// Where a control shows a text: the room in pixels, and how it draws it.
struct Room {
    int width = 0;
    int height = 0;
    bool wraps = false;
    bool prefix = true;
    bool measured = true;  // false: a control without a text of its own
    bool fontHigh = false;  // its height follows its font: only its width is scaled by the percentage
};

std::string ClassName(HWND window) {
    return ClassOf(window);
}

bool Is(const std::string& name, const char* wanted) {
    return lstrcmpiA(name.c_str(), wanted) == 0;
}

// The room for part `part` of a status bar, read through a block of the bar's process.
bool StatusPartRoom(HWND bar, int part, int dpi, Room& room) {
    RemoteBlock block(bar, sizeof(RECT));
    DWORD_PTR found = 0;
    if (!block.Ready() || !Send(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(block.At(0)), found) ||
        found == 0) {
        return false;
    }
    RECT area{};
    if (!block.Read(0, &area, sizeof area)) return false;
    // A part draws its text inside its edge, from a few pixels in.
    room.width = area.right - area.left - 2 * SystemMetricForDpi(SM_CXEDGE, dpi) - Scaled(3, dpi);
    room.height = area.bottom - area.top - 2 * SystemMetricForDpi(SM_CYEDGE, dpi);
    room.prefix = false;
    room.fontHigh = true;
    return true;
}

Room RoomOf(HWND control, int dpi) {
    Room room;
    RECT client{};
    GetClientRect(control, &client);
    room.width = client.right;
    room.height = client.bottom;
    const std::string name = ClassName(control);
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (Is(name, "Static")) {
        const DWORD type = style & SS_TYPEMASK;
        room.prefix = (style & SS_NOPREFIX) == 0;
        room.measured = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
                        type == SS_SIMPLE;
        room.wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        // One that shortens its text with an ellipsis shows it on one line, never cut.
        if ((style & SS_ELLIPSISMASK) != 0) room.measured = false;
    } else if (Is(name, "Button")) {
        const DWORD type = style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            room.width -= 2 * Scaled(4, dpi);
            room.height -= 2 * Scaled(2, dpi);
        } else if (type == BS_GROUPBOX) {
            room.width -= 2 * Scaled(8, dpi);
        } else {
            // The box and the gap before the text.
            room.width -= Scaled(13, dpi) + Scaled(4, dpi);
        }
    } else if (Is(name, "Edit")) {
        DWORD_PTR margins = 0;
        Send(control, EM_GETMARGINS, 0, 0, margins);
        room.width -= LOWORD(margins) + HIWORD(margins) + 1;
        room.prefix = false;
        // A multi-line field wraps and scrolls its text.
        room.measured = (style & ES_MULTILINE) == 0;
    } else if (Is(name, "ComboBox")) {
        room.width -= SystemMetricForDpi(SM_CXVSCROLL, dpi) + 2 * SystemMetricForDpi(SM_CXEDGE, dpi) + Scaled(2, dpi);
        room.height -= 2 * SystemMetricForDpi(SM_CYEDGE, dpi);
        room.prefix = false;
        room.fontHigh = true;
    } else {
        room.measured = false;
    }
    return room;
}

std::string Verdict(const Measuring& measuring, const std::wstring& text, const Room& room, int percent) {
    if (!room.measured || text.empty()) return "yes";
    // A wrapping static wraps only when it has room for two lines.
    const bool wraps = room.wraps && room.height >= 2 * measuring.LineHeight();
    // Wrapped, a word longer than the line widens the extent: it would be cut.
    // A text `percent` as wide wraps where this one does at the width shrunk as much.
    const SIZE extent = measuring.Extent(text, room.prefix, wraps ? MulDiv(room.width, 100, percent) : 0);
    const int width = MulDiv(extent.cx, percent, 100);
    const int height = room.fontHigh ? extent.cy : MulDiv(extent.cy, percent, 100);
    if (width <= room.width && height <= room.height) return "yes";
    std::ostringstream why;
    why << "no \"" << Utf8(text) << "\" " << width << "x" << height << " in " << room.width << "x"
        << room.height;
    return why.str();
}

std::string RoomFor(HWND control, int percent, int part, const std::wstring* text) {
    LOGFONTW logical{};
    if (!ControlFont(control, logical)) return "no font: the tool did not answer the font query";
    const Measuring measuring(logical);
    const int dpi = WindowDpi(control);
    const std::string name = ClassName(control);
    if (Is(name, STATUSCLASSNAMEA)) {
        DWORD_PTR parts = 0;
        Send(control, SB_GETPARTS, 0, 0, parts);
        for (int index = 0; index < static_cast<int>(parts); ++index) {
            if (text != nullptr && index != part) continue;
            Room room;
            if (!StatusPartRoom(control, index, dpi, room)) return "no room: the status bar's part " + std::to_string(index);
            std::wstring shown = text != nullptr ? *text : std::wstring();
            if (text == nullptr) {
                DWORD_PTR length = 0;
                Send(control, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0, length);
                RemoteBlock block(control, (LOWORD(length) + 1) * sizeof(wchar_t));
                DWORD_PTR ignored = 0;
                std::vector<wchar_t> read(LOWORD(length) + 1, L'\0');
                if (block.Ready() && Send(control, SB_GETTEXTW, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(block.At(0)), ignored)) {
                    block.Read(0, read.data(), LOWORD(length) * sizeof(wchar_t));
                }
                shown = read.data();
            }
            const std::string verdict = Verdict(measuring, shown, room, percent);
            if (verdict != "yes") return verdict + " (part " + std::to_string(index) + ")";
        }
        return "yes";
    }
    const Room room = RoomOf(control, dpi);
    if (text != nullptr) return Verdict(measuring, *text, room, percent);
    if (Is(name, "ComboBox")) {
        for (const std::wstring& entry : Entries(control)) {
            const std::string verdict = Verdict(measuring, entry, room, percent);
            if (verdict != "yes") return verdict;
        }
        return "yes";
    }
    return Verdict(measuring, TextOf(control), room, percent);
}


}  // namespace

std::string DpiAnswer(HWND window) {
    return std::to_string(SystemDpi()) + " " + std::to_string(WindowDpi(window));
}

bool ControlFontAnswer(HWND control, FontQueryAnswer& answer) {
    static const UINT query = RegisterWindowMessageA("Vq8ControlFont");
    RemoteBlock block(control, sizeof(FontQueryAnswer));
    const FontQueryAnswer none{};
    if (!block.Ready() || !block.Write(0, &none, sizeof none)) return false;
    DWORD_PTR ignored = 0;
    // A dialog's answer comes back as 0 whatever it did: the block tells.
    if (!Send(GetAncestor(control, GA_ROOT), query, reinterpret_cast<WPARAM>(control),
              reinterpret_cast<LPARAM>(block.At(0)), ignored)) {
        return false;
    }
    return block.Read(0, &answer, sizeof answer) && answer.asked.lfFaceName[0] != L'\0';
}

bool ControlFont(HWND control, LOGFONTW& font) {
    FontQueryAnswer answer{};
    if (!ControlFontAnswer(control, answer)) return false;
    font = answer.asked;
    return true;
}

std::string TextRoom(HWND control, int percent) {
    return RoomFor(control, percent, 0, nullptr);
}

std::string TextRoomFor(HWND control, int percent, int part, const std::wstring& text) {
    return RoomFor(control, percent, part, &text);
}

namespace {

// A descendant's name for the driver's commands: "id:N", or "Class#K" (the
// K-th of its class) without an id of its own.

}  // namespace

std::string Descendants(HWND window) {
    std::string listed;
    for (const auto& [control, name] : NamedDescendants(window)) {
        RECT bounds{};
        GetWindowRect(control, &bounds);
        POINT topLeft{bounds.left, bounds.top};
        ScreenToClient(GetParent(control), &topLeft);
        if (!listed.empty()) listed += '|';
        listed += name + " " + std::to_string(topLeft.x) + " " + std::to_string(topLeft.y) + " " +
                  std::to_string(bounds.right - bounds.left) + " " + std::to_string(bounds.bottom - bounds.top);
    }
    return listed;
}

std::string ShownDescendantTexts(HWND window) {
    std::string listed;
    for (const auto& [control, name] : NamedDescendants(window)) {
        if (!IsWindowVisible(control)) continue;
        if (!listed.empty()) listed += '|';
        listed += name + "=" + WindowText(control);
    }
    return listed;
}

std::string CutTexts(HWND window, int percent) {
    std::string cut;
    for (const auto& [control, name] : NamedDescendants(window)) {
        if (!IsWindowVisible(control)) continue;
        const std::string verdict = TextRoom(control, percent);
        if (verdict == "yes") continue;
        if (!cut.empty()) cut += '|';
        cut += name + " " + verdict;
    }
    return cut;
}

std::string MenuRoom(HWND window) {
    const int dpi = WindowDpi(window);
    const Measuring measuring(MenuFontForDpi(dpi));
    // The popups' names in order, from the program's own menu resource.
    std::vector<std::wstring> popups;
    std::istringstream items(MenuItems(window));
    for (std::string item; std::getline(items, item, '|');) {
        const std::wstring popup = Wide(item.substr(0, item.find('>')));
        if (popups.empty() || popups.back() != popup) popups.push_back(popup);
    }
    if (popups.empty()) return "no menu";
    // An entry of the bar takes its text and an average character's width on either side.
    int width = 0;
    const SIZE average = measuring.Extent(L"x", false, 0);
    for (const std::wstring& popup : popups) width += measuring.Extent(popup, true, 0).cx + 2 * average.cx;
    RECT bounds{};
    RECT client{};
    GetWindowRect(window, &bounds);
    GetClientRect(window, &client);
    // Above the client area: the caption, the frame and the menu bar's rows.
    const int frame = SystemMetricForDpi(SM_CYFIXEDFRAME, dpi);
    const int bar = bounds.bottom - bounds.top - client.bottom - 2 * frame - SystemMetricForDpi(SM_CYCAPTION, dpi);
    const int row = SystemMetricForDpi(SM_CYMENU, dpi);
    std::ostringstream figures;
    figures << "entries " << width << " in " << client.right << ", bar " << bar << " for a row of " << row;
    if (width <= client.right && bar < 2 * row) return "yes " + figures.str();
    return "no " + figures.str();
}

bool SendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    RemoteBlock block(window, sizeof(RECT));
    if (!block.Ready() || !block.Write(0, &suggested, sizeof suggested)) return false;
    const auto both = static_cast<WPARAM>(MAKELONG(dpi, dpi));
    DWORD_PTR ignored = 0;
    return Send(window, WM_DPICHANGED, both, reinterpret_cast<LPARAM>(block.At(0)), ignored);
}

bool SendTextSizeChange(HWND window) {
    static const wchar_t area[] = L"WindowMetrics";
    DWORD_PTR ignored = 0;
    return Send(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, reinterpret_cast<LPARAM>(area), ignored);
}
