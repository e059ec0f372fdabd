// View > Language: "Windows' language" and each interface language by its
// own name, the user's setting checked. A choice is written for the
// Windows user and taken at the program's next start: the texts of a
// running window are made in many places (labels, the status bar, the
// accessible names, open dialogs), so the program speaks one language
// from its start to its end.
#include "ui/main_window.h"

#include "framework/menu_text.h"
#include "language/catalogue_source.h"
#include "language/language_choice.h"
#include "language/language_setting_win32.h"
#include "language/language_start.h"
#include "language/translation.h"
#include "language/windows_language.h"
#include "resources/resource_ids.h"
#include "ui/core/language_menu.h"
#include "ui/wide_text.h"

#include <string>
#include <vector>

namespace {

constexpr const char* LanguageCaption = TrCNoop("message box", "Language");

// The popup of `menu`, at any depth, that holds the item `command` itself.
HMENU PopupHolding(HMENU menu, UINT command) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        if (GetMenuItemID(menu, index) == command) return menu;
        const HMENU popup = GetSubMenu(menu, index);
        if (popup == nullptr) continue;
        if (const HMENU holding = PopupHolding(popup, command)) return holding;
    }
    return nullptr;
}

std::vector<std::string> LanguageNames(const std::vector<InterfaceLanguage>& languages) {
    std::vector<std::string> names;
    for (const InterfaceLanguage& language : languages) names.push_back(language.name);
    return names;
}

}  // namespace

void MainWindow::FillLanguageMenu() {
    languageSetting = ReadLanguageSetting();
    const HMENU menu = GetMenu(handle);
    const HMENU popup = menu != nullptr ? PopupHolding(menu, WindowsLanguageCommand) : nullptr;
    if (popup == nullptr) return;
    for (const InterfaceLanguage& language : InterfaceLanguages()) {
        if (FirstLanguageCommand + static_cast<int>(languages.size()) >= LanguageCommandLimit) break;
        languages.push_back(language);
    }
    std::vector<LanguageItem> items;
    for (const InterfaceLanguage& language : languages) items.push_back({language.name, language.ownName});
    // The letters the popup's own items have, in the language it shows.
    std::string taken;
    const int count = GetMenuItemCount(popup);
    for (int index = 0; index < count; ++index) {
        if (const char letter = MnemonicOf(MenuItemTextUtf8(popup, static_cast<UINT>(index), true))) taken += letter;
    }
    const std::vector<std::string> texts = LanguageItemTexts(items, taken);
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(FirstLanguageCommand + static_cast<int>(index)),
                    WideText(texts[index]).c_str());
    }
    CheckLanguageItem();
}

void MainWindow::CheckLanguageItem() {
    const HMENU menu = GetMenu(handle);
    if (menu == nullptr) return;
    const int checked = CheckedLanguage(languageSetting, LanguageNames(languages));
    const UINT last = static_cast<UINT>(FirstLanguageCommand + static_cast<int>(languages.size()) - 1);
    const UINT item = checked < 0 ? WindowsLanguageCommand : static_cast<UINT>(FirstLanguageCommand + checked);
    CheckMenuRadioItem(menu, WindowsLanguageCommand, languages.empty() ? WindowsLanguageCommand : last, item,
                       MF_BYCOMMAND);
}

bool MainWindow::IsLanguageCommand(int command) const {
    return command == WindowsLanguageCommand ||
           (command >= FirstLanguageCommand && command < FirstLanguageCommand + static_cast<int>(languages.size()));
}

void MainWindow::ChooseLanguage(int command) {
    const std::string setting = command == WindowsLanguageCommand
                                    ? std::string(SystemLanguageSetting)
                                    : languages[static_cast<std::size_t>(command - FirstLanguageCommand)].name;
    if (setting == languageSetting) return;
    if (!WriteLanguageSetting(setting)) {
        WideMessageBox(handle, Tr("The language could not be saved for this Windows user."),
                       TrC("message box", LanguageCaption), MB_ICONERROR | MB_OK);
        return;
    }
    languageSetting = setting;
    CheckLanguageItem();
    // A choice of the language the window speaks already changes nothing to see.
    const std::string next = ChooseCatalogue(setting, LanguageOfWindowsId(GetUserDefaultUILanguage()),
                                             AvailableCatalogues());
    if (next == LanguageInUse()) return;
    WideMessageBox(handle, Tr("VQ8 config speaks the chosen language from its next start."),
                   TrC("message box", LanguageCaption), MB_ICONINFORMATION | MB_OK);
}
