#include "framework/scaled_layout.h"

#include "framework/dpi_scale.h"
#include "framework/window.h"

ScaledLayout::~ScaledLayout() {
    if (font != nullptr) DeleteObject(font);
}

void ScaledLayout::Apply(WindowObject& window, int newDpi) {
    const LOGFONTW message = MessageFontForDpi(newDpi);
    const HFONT made = CreateFontIndirectW(&message);
    if (made == nullptr) return;
    const HFONT replaced = font;
    font = made;
    dpi = newDpi;
    window.ForEachChild([this](WindowObject* child) {
        auto* const control = dynamic_cast<Window*>(child);
        if (control == nullptr || control->handle == nullptr || (control->Style() & WS_CHILD) == 0) return;
        SendMessageW(control->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control->HasDesignPlace()) {
            const RECT place = ScaledRect(control->DesignPlace(), dpi);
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
    return Scaled(designPixels, dpi);
}
