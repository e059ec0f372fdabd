#pragma once

#include "framework/control.h"
#include "framework/dpi_scale.h"

#include <windows.h>

#include <string>
#include <vector>

// A status window of the common controls along the bottom of its parent's
// client area, in parts, each with a text and a tooltip of its own. The
// tooltips are a tooltip control's: the status window's own show only for a
// text cut short. Texts are wide, so that any script shows. A part may have
// a text in several forms, the whole one first: it shows the first that
// fits it in the bar's font, measured afresh whenever the parts, their
// widths or the font change.
class StatusBar : public Control {
public:
    StatusBar(WindowObject* parentObject, int controlId);
    ~StatusBar() override;

    const char* ClassName() override;
    // Called once the native bar exists: makes the tooltip control.
    void OnCreated() override;

    // The parts' right edges in client pixels; -1 for the last one reaches
    // the bar's right end. `dpi` is the window's, for the room inside a
    // part's edges (under Wine GetDpiForWindow keeps the first DPI).
    void SetParts(const std::vector<int>& rightEdges, int dpi);
    // Shows `text` in `part`, unless the part shows it already (no repaint),
    // once the work at hand is done: Wine's status window paints a new text
    // before SB_SETTEXT returns, about a millisecond, so the texts go to
    // the bar from a message posted to it (ShowTexts: at once).
    void SetPartText(int part, const wchar_t* text);
    // The same for a text in `forms`, the whole one first, then shorter
    // ones: the part shows the first that fits inside its edges, else the
    // last.
    void SetPartForms(int part, std::vector<std::wstring> forms);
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
    // Tips wider than TipWidth design pixels wrap.
    void WrapTips();
    static constexpr int TipWidth = 400;
    // Every part's text is chosen again, once the work at hand is done.
    void RefitTexts();
    void PostShow();
    // The form of the part's text that fits it, else its last.
    const std::wstring& FittingForm(std::size_t part) const;

    HWND tips{};
    std::vector<int> edges;
    int dpi{DesignDpi};
    std::vector<bool> tipAdded;
    // What each part is to show (its forms; due yet, perhaps), what it shows
    // and its tooltip: only a change is sent.
    std::vector<std::vector<std::wstring>> texts;
    std::vector<std::wstring> shown;
    std::vector<bool> textDue;
    bool showPosted{};
    std::vector<std::wstring> tipTexts;
};
