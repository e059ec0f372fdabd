#pragma once

#include "framework/control.h"

#include <windows.h>

#include <string>
#include <vector>

// A status window of the common controls along the bottom of its parent's
// client area, in parts, each with a text and a tooltip of its own. The
// tooltips are a tooltip control's: the status window's own show only for a
// text cut short. Texts are wide, so that any script shows.
class StatusBar : public Control {
public:
    StatusBar(WindowObject* parentObject, int controlId);
    ~StatusBar() override;

    const char* ClassName() override;
    // Called once the native bar exists: makes the tooltip control.
    void OnCreated() override;

    // The parts' right edges in client pixels; -1 for the last one reaches
    // the bar's right end.
    void SetParts(const std::vector<int>& rightEdges);
    // Shows `text` in `part`, unless the part shows it already (no repaint),
    // once the work at hand is done: Wine's status window paints a new text
    // before SB_SETTEXT returns, about a millisecond, so the texts go to
    // the bar from a message posted to it (ShowTexts: at once).
    void SetPartText(int part, const wchar_t* text);
    // Hands the texts not yet shown to the bar and paints it.
    void ShowTexts();
    // The tooltip over `part`, unless it has that text already; an empty
    // text shows none.
    void SetPartTip(int part, const wchar_t* text);
    // The bar's height in pixels, once it exists.
    int BarHeight() const;
    // Called after the parent's client area changed: the bar and its
    // tooltips' areas follow it.
    void FitToParent();

    void HandleMessage(MessageRecord& rec) override;

private:
    void PlaceTips();

    HWND tips{};
    std::vector<int> edges;
    std::vector<bool> tipAdded;
    // What each part and its tooltip show (a part's text may be due yet):
    // only a change is sent.
    std::vector<std::wstring> texts;
    std::vector<bool> textDue;
    bool showPosted{};
    std::vector<std::wstring> tipTexts;
};
