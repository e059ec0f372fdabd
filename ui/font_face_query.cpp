#include "ui/font_face_query.h"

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

UINT FontFaceQueryMessage() {
    static const UINT message = RegisterWindowMessageA("Vq8FontFace");
    return message;
}

void AnswerFontFaceQuery(HWND window, MessageRecord& rec) {
    rec.result = 0;
    const auto control = reinterpret_cast<HWND>(rec.wParam);
    if (!IsChild(window, control)) return;
    // No font set: the control draws with the system font.
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW asked{};
    if (GetObjectW(font, sizeof asked, &asked) == 0) return;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return;
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, face);
    const std::wstring family = OutlineFamily(dc);
    SelectObject(dc, previous);
    DeleteDC(dc);
    const std::wstring text = std::wstring(asked.lfFaceName) + L"|" + face + L"|" + family;
    rec.result = static_cast<LRESULT>(GlobalAddAtomW(text.c_str()));
}
