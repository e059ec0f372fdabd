#include "framework/status_bar.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <string>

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
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

void StatusBar::SetParts(const std::vector<int>& rightEdges) {
    edges = rightEdges;
    tipAdded.resize(edges.size(), false);
    texts.resize(edges.size());
    textDue.resize(edges.size(), false);
    tipTexts.resize(edges.size());
    SendMessageW(handle, SB_SETPARTS, static_cast<WPARAM>(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
    PlaceTips();
}

void StatusBar::SetPartText(int part, const wchar_t* text) {
    if (part < 0 || static_cast<std::size_t>(part) >= texts.size() || texts[static_cast<std::size_t>(part)] == text) {
        return;
    }
    texts[static_cast<std::size_t>(part)] = text;
    textDue[static_cast<std::size_t>(part)] = true;
    if (showPosted || handle == nullptr) return;
    showPosted = PostMessageW(handle, ShowTextsMessage, 0, 0) != FALSE;
    if (!showPosted) ShowTexts();
}

void StatusBar::ShowTexts() {
    showPosted = false;
    for (std::size_t part = 0; part < texts.size(); ++part) {
        if (!textDue[part]) continue;
        textDue[part] = false;
        SendMessageW(handle, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(texts[part].c_str()));
    }
    UpdateWindow(handle);
}

void StatusBar::HandleMessage(MessageRecord& rec) {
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
