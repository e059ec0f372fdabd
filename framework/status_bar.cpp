#include "framework/status_bar.h"

#include "framework/dpi_scale.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Posted to the bar itself: the texts due go to the bar (WM_APP and up are
// no message of the status window class).
const UINT ShowTextsMessage = WM_APP + 1;

// The classic controls (no version 6 manifest) take only this much of TOOLINFOW.
const UINT ToolInfoSize = TTTOOLINFOW_V2_SIZE;

TOOLINFOW ToolOf(HWND bar, int part) {
    TOOLINFOW tool{};
    tool.cbSize = ToolInfoSize;
    tool.hwnd = bar;
    tool.uId = static_cast<UINT_PTR>(part);
    return tool;
}

}  // namespace

StatusBar::StatusBar(WindowObject* parentObject, int controlId) : Control(parentObject, "", 0, 0, 0, 0, controlId) {
    // No tab stop, no size grip: the main window keeps its size.
    SetStyle(WS_CHILD | WS_VISIBLE);
}

StatusBar::~StatusBar() {
    if (tips != nullptr && IsWindow(tips)) DestroyWindow(tips);
}

const char* StatusBar::ClassName() {
    return STATUSCLASSNAMEA;
}

void StatusBar::OnCreated() {
    Control::OnCreated();
    // Classic among the themed controls: Wine's themed drawing of a status
    // window costs three times as much processor time.
    SetWindowTheme(handle, L"", L"");
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(handle, GA_ROOT),
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void StatusBar::WrapTips() {
    // A long tip (a warning after the part's text) wraps instead of running off the screen.
    if (tips != nullptr) SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, MulDiv(TipWidth, dpi, 96));
}

void StatusBar::SetParts(const std::vector<int>& rightEdges, int partsDpi) {
    edges = rightEdges;
    dpi = partsDpi;
    WrapTips();
    tipAdded.resize(edges.size(), false);
    texts.resize(edges.size());
    shown.resize(edges.size());
    textDue.resize(edges.size(), false);
    tipTexts.resize(edges.size());
    SendMessageW(handle, SB_SETPARTS, static_cast<WPARAM>(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
    PlaceTips();
    RefitTexts();
}

void StatusBar::SetPartText(int part, const wchar_t* text) {
    SetPartForms(part, {text});
}

void StatusBar::SetPartForms(int part, std::vector<std::wstring> forms) {
    if (part < 0 || static_cast<std::size_t>(part) >= texts.size() || texts[static_cast<std::size_t>(part)] == forms) {
        return;
    }
    texts[static_cast<std::size_t>(part)] = std::move(forms);
    textDue[static_cast<std::size_t>(part)] = true;
    PostShow();
}

void StatusBar::PostShow() {
    if (showPosted || handle == nullptr) return;
    showPosted = PostMessageW(handle, ShowTextsMessage, 0, 0) != FALSE;
    if (!showPosted) ShowTexts();
}

void StatusBar::RefitTexts() {
    bool due = false;
    for (std::size_t part = 0; part < texts.size(); ++part) {
        // A text of one form shows whatever the part's width.
        if (texts[part].size() < 2) continue;
        textDue[part] = true;
        due = true;
    }
    if (due) PostShow();
}

const std::wstring& StatusBar::FittingForm(std::size_t part) const {
    static const std::wstring none;
    const std::vector<std::wstring>& forms = texts[part];
    if (forms.empty()) return none;
    RECT area{};
    if (forms.size() == 1 || SendMessageW(handle, SB_GETRECT, part, reinterpret_cast<LPARAM>(&area)) == FALSE) {
        return forms.front();
    }
    // A part draws its text inside its edge, from a few pixels in.
    const int room = area.right - area.left - 2 * SystemMetricForDpi(SM_CXEDGE, dpi) - Scaled(3, dpi);
    const HDC context = GetDC(handle);
    if (context == nullptr) return forms.front();
    const auto font = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
    const HGDIOBJ before = font != nullptr ? SelectObject(context, font) : nullptr;
    const std::wstring* fitting = &forms.back();
    for (const std::wstring& form : forms) {
        RECT extent{};
        DrawTextW(context, form.c_str(), static_cast<int>(form.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        if (extent.right - extent.left <= room) {
            fitting = &form;
            break;
        }
    }
    if (before != nullptr) SelectObject(context, before);
    ReleaseDC(handle, context);
    return *fitting;
}

void StatusBar::ShowTexts() {
    showPosted = false;
    for (std::size_t part = 0; part < texts.size(); ++part) {
        if (!textDue[part]) continue;
        textDue[part] = false;
        const std::wstring& text = FittingForm(part);
        if (text == shown[part]) continue;
        shown[part] = text;
        SendMessageW(handle, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
    }
    UpdateWindow(handle);
}

void StatusBar::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_SETFONT) {
        Control::HandleMessage(rec);
        RefitTexts();
        return;
    }
    if (rec.message != ShowTextsMessage) {
        Control::HandleMessage(rec);
        return;
    }
    if (showPosted) ShowTexts();
    rec.result = 0;
}

void StatusBar::SetPartTip(int part, const wchar_t* text) {
    if (tips == nullptr || part < 0 || static_cast<std::size_t>(part) >= tipAdded.size()) return;
    if (tipAdded[static_cast<std::size_t>(part)] && tipTexts[static_cast<std::size_t>(part)] == text) return;
    tipTexts[static_cast<std::size_t>(part)] = text;
    TOOLINFOW tool = ToolOf(handle, part);
    tool.lpszText = const_cast<wchar_t*>(text);
    if (!tipAdded[static_cast<std::size_t>(part)]) {
        // The tooltip control watches the bar's mouse messages itself.
        tool.uFlags = TTF_SUBCLASS;
        SendMessageW(handle, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&tool.rect));
        tipAdded[static_cast<std::size_t>(part)] =
            SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
        return;
    }
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

int StatusBar::BarHeight() const {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    return bounds.bottom - bounds.top;
}

void StatusBar::FitToParent() {
    // A status window places itself at its parent's bottom on WM_SIZE.
    SendMessageW(handle, WM_SIZE, 0, 0);
    UpdateGeometry();
    PlaceTips();
    RefitTexts();
}

void StatusBar::PlaceTips() {
    if (tips == nullptr) return;
    for (std::size_t part = 0; part < tipAdded.size(); ++part) {
        if (!tipAdded[part]) continue;
        TOOLINFOW tool = ToolOf(handle, static_cast<int>(part));
        SendMessageW(handle, SB_GETRECT, part, reinterpret_cast<LPARAM>(&tool.rect));
        SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}
