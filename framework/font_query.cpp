#include "framework/font_query.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The family of the outline font selected into `dc`; empty for a bitmap font.
std::wstring OutlineFamily(HDC dc) {
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size < sizeof(OUTLINETEXTMETRICW)) return {};
    std::vector<char> metrics(size);
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data());
    if (GetOutlineTextMetricsW(dc, size, outline) == 0) return {};
    // The name's offset from the start of the record, in the pointer's place.
    const auto offset = reinterpret_cast<std::uintptr_t>(outline->otmpFamilyName);
    if (offset >= size) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(metrics.data() + offset));
}

}  // namespace

bool WritableBlock(void* address, SIZE_T bytes) {
    MEMORY_BASIC_INFORMATION info{};
    if (address == nullptr || VirtualQuery(address, &info, sizeof info) != sizeof info) return false;
    const auto* const start = static_cast<const char*>(info.BaseAddress);
    const auto* const wanted = static_cast<const char*>(address);
    return info.State == MEM_COMMIT && (info.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0 &&
           (info.Protect & PAGE_GUARD) == 0 && wanted + bytes <= start + info.RegionSize;
}

UINT FontQueryMessage() {
    static const UINT message = RegisterWindowMessageW(L"Vq8ControlFont");
    return message;
}

void AnswerFontQuery(MessageRecord& rec) {
    rec.result = 0;
    const auto descendant = reinterpret_cast<HWND>(rec.wParam);
    void* const block = reinterpret_cast<void*>(rec.lParam);
    if (!IsWindow(descendant) || !IsChild(rec.window, descendant) || !WritableBlock(block, sizeof(FontQueryAnswer))) {
        return;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(descendant, WM_GETFONT, 0, 0));
    // No font of its own: the control draws with the system font.
    const HGDIOBJ drawn = font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
    FontQueryAnswer answer{};
    if (GetObjectW(drawn, sizeof answer.asked, &answer.asked) != sizeof answer.asked) return;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return;
    const HGDIOBJ previous = SelectObject(dc, drawn);
    GetTextFaceW(dc, LF_FACESIZE, answer.drawnFace);
    const std::wstring family = OutlineFamily(dc).substr(0, LF_FULLFACESIZE - 1);
    family.copy(answer.family, family.size());
    SelectObject(dc, previous);
    DeleteDC(dc);
    *static_cast<FontQueryAnswer*>(block) = answer;
    rec.result = 1;
}
