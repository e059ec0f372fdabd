#include "framework/translated_texts.h"

#include "framework/menu_text.h"
#include "framework/wide_text.h"

namespace {

void TranslateWindowText(HWND window, const TextTranslation& translate) {
    const std::string english = WindowTextUtf8(window);
    if (english.empty()) return;
    const std::string shown = translate(english);
    if (shown != english) SetWindowTextUtf8(window, shown.c_str());
}

}  // namespace

void TranslateMenuTexts(HMENU menu, const TextTranslation& translate) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        const auto position = static_cast<UINT>(index);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, position, TRUE, &item) || (item.fType & MFT_SEPARATOR) != 0) continue;
        const std::string english = MenuItemTextUtf8(menu, position, true);
        if (!english.empty()) {
            const std::string shown = translate(english);
            if (shown != english) SetMenuItemTextUtf8(menu, position, true, shown.c_str());
        }
        if (item.hSubMenu != nullptr) TranslateMenuTexts(item.hSubMenu, translate);
    }
}

void TranslateDialogTexts(HWND dialog, const TextTranslation& translate) {
    TranslateWindowText(dialog, translate);
    for (HWND item = GetWindow(dialog, GW_CHILD); item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
        TranslateWindowText(item, translate);
    }
}
