#pragma once

#include <windows.h>

class WindowObject;

// The one place where a top-level window's controls get their size and
// font for a DPI: each child made in code with a place of the 96-DPI design
// (Window::HasDesignPlace) moves to that place scaled to the layout DPI
// (framework/text_scale.h: the DPI, raised with a message font larger than
// the design's 9 pt), and every child gets the message font of the
// non-client metrics at that DPI. One font per window and DPI: the layout
// owns it, deletes the one it replaces and its last when it goes (after its
// window's controls, so none keeps a deleted one).
class ScaledLayout {
public:
    ScaledLayout() = default;
    ~ScaledLayout();
    ScaledLayout(const ScaledLayout&) = delete;
    ScaledLayout& operator=(const ScaledLayout&) = delete;

    // Lays the children of `window` out for `dpi` at its layout DPI and gives them its font.
    void Apply(WindowObject& window, int dpi);
    // The same at a smaller layout DPI, from `dpi` up (a window that would
    // not fit its screen): the message font smaller in the same proportion.
    void Apply(WindowObject& window, int dpi, int layoutDpi);
    // The DPI of the last Apply (96 before the first), the layout DPI it
    // laid the design out at, and its font (null before it).
    int Dpi() const { return dpi; }
    int LayoutDpi() const { return layoutDpi; }
    HFONT Font() const { return font; }
    // A 96-DPI design figure at the layout DPI.
    int Scale(int designPixels) const;

private:
    int dpi{96};
    int layoutDpi{96};
    HFONT font{};
};
