#include "framework/font_query.h"

namespace {

// Whether `bytes` from `address` are committed, writable memory of this process.
bool WritableBlock(void* address, SIZE_T bytes) {
    MEMORY_BASIC_INFORMATION info{};
    if (address == nullptr || VirtualQuery(address, &info, sizeof info) != sizeof info) return false;
    const auto* const start = static_cast<const char*>(info.BaseAddress);
    const auto* const wanted = static_cast<const char*>(address);
    return info.State == MEM_COMMIT && (info.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0 &&
           (info.Protect & PAGE_GUARD) == 0 && wanted + bytes <= start + info.RegionSize;
}

}  // namespace

UINT FontQueryMessage() {
    static const UINT message = RegisterWindowMessageA("Vq8ControlFont");
    return message;
}

void AnswerFontQuery(MessageRecord& rec) {
    rec.result = 0;
    const auto descendant = reinterpret_cast<HWND>(rec.wParam);
    void* const block = reinterpret_cast<void*>(rec.lParam);
    if (!IsWindow(descendant) || !IsChild(rec.window, descendant) || !WritableBlock(block, sizeof(LOGFONTW))) return;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(descendant, WM_GETFONT, 0, 0));
    // No font of its own: the control draws with the system font.
    const HGDIOBJ drawn = font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
    LOGFONTW logical{};
    if (GetObjectW(drawn, sizeof logical, &logical) != sizeof logical) return;
    *static_cast<LOGFONTW*>(block) = logical;
    rec.result = 1;
}
