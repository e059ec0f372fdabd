#include "framework/scaled_layout.h"

#include "framework/dpi_scale.h"
#include "framework/window.h"

ScaledLayout::~ScaledLayout() {
    if (font != nullptr) DeleteObject(font);
}

void ScaledLayout::Apply(WindowObject& window, int newDpi) {
    Apply(window, newDpi, LayoutDpiFor(newDpi));
}

void ScaledLayout::Apply(WindowObject& window, int newDpi, int newLayoutDpi) {
    LOGFONTW message = MessageFontForDpi(newDpi);
    const int textDpi = TextLayoutDpi(newDpi, message.lfHeight);
    if (newLayoutDpi > textDpi) newLayoutDpi = textDpi;
    if (newLayoutDpi < newDpi) newLayoutDpi = newDpi;
    if (newLayoutDpi < textDpi) message.lfHeight = MulDiv(message.lfHeight, newLayoutDpi, textDpi);
    const HFONT made = CreateFontIndirectW(&message);
    if (made == nullptr) return;
    const HFONT replaced = font;
    font = made;
    dpi = newDpi;
    layoutDpi = newLayoutDpi;
    window.ForEachChild([this](WindowObject* child) {
        auto* const control = dynamic_cast<Window*>(child);
        if (control == nullptr || control->handle == nullptr || (control->Style() & WS_CHILD) == 0) return;
        SendMessageW(control->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control->HasDesignPlace()) {
            const RECT place = ScaledRect(control->DesignPlace(), layoutDpi);
            MoveWindow(control->handle, place.left, place.top, place.right - place.left, place.bottom - place.top,
                       FALSE);
            control->UpdateGeometry();
        }
    });
    InvalidateRect(window.handle, nullptr, TRUE);
    // No control holds the old font any more.
    if (replaced != nullptr) DeleteObject(replaced);
}

int ScaledLayout::Scale(int designPixels) const {
    return LayoutPixels(designPixels, layoutDpi);
}
