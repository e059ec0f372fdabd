#include "framework/dpi_change.h"

std::optional<DpiChange> ReadDpiChange(MessageRecord& rec) {
    rec.result = 0;
    const int dpi = LowWord(rec.wParam);
    // The system always suggests a rectangle.
    if (rec.lParam == 0 || dpi <= 0) return std::nullopt;
    return DpiChange{dpi, *reinterpret_cast<const RECT*>(rec.lParam)};
}

void MoveToSuggested(HWND window, const DpiChange& change) {
    const RECT& suggested = change.suggested;
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
