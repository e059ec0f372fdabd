#include "framework/menu_text.h"

#include "framework/font_query.h"
#include "framework/wide_text.h"

#include <cwchar>
#include <vector>

namespace {

MENUITEMINFOW TextInfo(wchar_t* text, UINT capacity) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = capacity;
    return info;
}

std::wstring ItemText(HMENU menu, UINT item, BOOL byPosition) {
    MENUITEMINFOW info = TextInfo(nullptr, 0);
    if (!GetMenuItemInfoW(menu, item, byPosition, &info)) return {};
    std::vector<wchar_t> text(info.cch + 1, L'\0');
    info = TextInfo(text.data(), static_cast<UINT>(text.size()));
    if (!GetMenuItemInfoW(menu, item, byPosition, &info)) return {};
    return std::wstring(text.data());
}

void ListItems(HMENU menu, const std::wstring& prefix, std::wstring& out) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        const auto position = static_cast<UINT>(index);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, position, TRUE, &item)) continue;
        const std::wstring text = ItemText(menu, position, TRUE);
        if (item.hSubMenu != nullptr) {
            ListItems(item.hSubMenu, prefix + text + L">", out);
            continue;
        }
        if (!out.empty()) out += L'|';
        out += (item.fType & MFT_SEPARATOR) != 0 ? prefix + L"-" : prefix + text + L"=" + std::to_wstring(item.wID);
    }
}

}  // namespace

bool SetMenuItemTextUtf8(HMENU menu, UINT item, bool byPosition, const char* text) {
    std::wstring wide = WideText(text);
    MENUITEMINFOW info = TextInfo(wide.data(), 0);
    return SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info) != FALSE;
}

std::string MenuItemTextUtf8(HMENU menu, UINT item, bool byPosition) {
    return Utf8Text(ItemText(menu, item, byPosition ? TRUE : FALSE));
}

UINT MenuTextQueryMessage() {
    static const UINT message = RegisterWindowMessageW(L"Vq8MenuTexts");
    return message;
}

void AnswerMenuTextQuery(MessageRecord& rec) {
    rec.result = 0;
    // A child's GetMenu is its id, no menu.
    if ((GetWindowLongW(rec.window, GWL_STYLE) & WS_CHILD) != 0) return;
    const HMENU menu = GetMenu(rec.window);
    if (menu == nullptr || !IsMenu(menu)) return;
    std::wstring listing;
    ListItems(menu, L"", listing);
    const std::size_t bytes = (listing.size() + 1) * sizeof(wchar_t);
    void* const block = reinterpret_cast<void*>(rec.lParam);
    if (bytes > rec.wParam || !WritableBlock(block, bytes)) return;
    std::wmemcpy(static_cast<wchar_t*>(block), listing.c_str(), listing.size() + 1);
    rec.result = 1;
}
