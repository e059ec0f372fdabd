// The keyboard's way through the program's resources, as Windows reads
// them from vq8config.exe (or VQ8_EXE_UNDER_TEST): each dialog built from
// its template (hidden) visits its items with Tab in the order of its
// table, each mnemonic (&) of a dialog leads where its table says (a
// label's to the field after it) and none is taken twice; the menu bar's
// and each menu's mnemonics differ from each other.
#include "resources/resource_ids.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::string ExeUnderTest() {
    char own[MAX_PATH]{};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string beside(own);
    // The tests live in tests/ beside the program.
    beside.resize(beside.find_last_of("\\/"));
    beside.resize(beside.find_last_of("\\/") + 1);
    const char* other = std::getenv("VQ8_EXE_UNDER_TEST");
    return other != nullptr && other[0] != '\0' ? other : beside + "vq8config.exe";
}

// The letter after a single "&" of `text`, upper case; 0 for none.
wchar_t Mnemonic(const std::wstring& text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != L'&') continue;
        if (text[at + 1] == L'&') {
            ++at;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(text[at + 1]));
    }
    return 0;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256]{};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

std::string Narrow(wchar_t letter) {
    return letter < 0x80 ? std::string(1, static_cast<char>(letter)) : "U+" + std::to_string(letter);
}

struct DialogKeys {
    const char* name;
    WORD templateId;
    std::vector<int> tabOrder;              // from the first tab stop on
    std::map<char, int> mnemonicTargets;  // each mnemonic of the dialog and the item it leads to
};

const DialogKeys dialogs[] = {
    {"Probe", ProbeDialogTemplate, {ProbeTypeListItem, IDOK}, {{'T', ProbeTypeListItem}}},
    {"Calibration",
     CalibrationDialogTemplate,
     {CalibrationSinglePointItem, CalibrationNormal1Item, CalibrationPoint1Item, CalibrationNormal2Item,
      CalibrationPoint2Item, IDOK},
     {{'S', CalibrationSinglePointItem},
      {'N', CalibrationNormal1Item},
      {'1', CalibrationPoint1Item},
      {'2', CalibrationPoint2Item}}},
    {"HistoryDatabase",
     HistoryDialogTemplate,
     {HistoryFileRadioItem, HistoryPathItem, HistoryBrowseItem, HistoryServerRadioItem, HistoryServerItem,
      HistoryPasswordItem, HistoryTestItem, IDOK, IDCANCEL},
     {{'P', HistoryFileRadioItem},
      {'B', HistoryBrowseItem},
      {'T', HistoryServerRadioItem},
      {'W', HistoryPasswordItem},
      {'S', HistoryTestItem}}},
    {"Certificate",
     CertificateDialogTemplate,
     {CertificateTechnicianItem, CertificateLot1Item, CertificateExpiry1Item, CertificateLot2Item,
      CertificateExpiry2Item, CertificateLanguageItem, IDOK, IDCANCEL},
     {{'T', CertificateTechnicianItem},
      {'L', CertificateLot1Item},
      {'P', CertificateLot2Item},
      {'G', CertificateLanguageItem}}},
    // A row of rules per probe type (pH's offset is a magnitude: one field), then pH's standards,
    // the organisation, the reason and the buttons.
    {"Policy",
     PolicyDialogTemplate,
     {PolicyRuleItem + 0,  PolicyRuleItem + 1,  PolicyRuleItem + 2,  PolicyRuleItem + 4,  PolicyRuleItem + 5,
      PolicyRuleItem + 10, PolicyRuleItem + 11, PolicyRuleItem + 12, PolicyRuleItem + 13, PolicyRuleItem + 14,
      PolicyRuleItem + 15, PolicyRuleItem + 20, PolicyRuleItem + 21, PolicyRuleItem + 22, PolicyRuleItem + 23,
      PolicyRuleItem + 24, PolicyRuleItem + 25, PolicyRuleItem + 30, PolicyRuleItem + 31, PolicyRuleItem + 32,
      PolicyRuleItem + 33, PolicyRuleItem + 34, PolicyRuleItem + 35, PolicyStandardsItem, PolicyToleranceItem,
      PolicyNameItem,      PolicyAddressItem,   PolicyBrowseItem,    PolicyRemoveLogoItem, PolicyReasonItem,
      PolicyResetItem,     IDOK,                IDCANCEL},
     {{'H', PolicyRuleItem + 0},
      {'D', PolicyRuleItem + 10},
      {'C', PolicyRuleItem + 20},
      {'O', PolicyRuleItem + 30},
      {'T', PolicyStandardsItem},
      {'L', PolicyToleranceItem},
      {'N', PolicyNameItem},
      {'A', PolicyAddressItem},
      {'B', PolicyBrowseItem},
      {'M', PolicyRemoveLogoItem},
      {'E', PolicyReasonItem},
      {'R', PolicyResetItem}}},
    {"Differences",
     DifferencesDialogTemplate,
     {DifferenceCheckItem + 0, DifferenceCheckItem + 1, DifferenceCheckItem + 2, DifferenceCheckItem + 3,
      DifferenceCheckItem + 4, DifferenceCheckItem + 5, DifferenceCheckItem + 6, DifferenceCheckItem + 7, IDOK,
      IDCANCEL},
     {}},
};

INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A module loaded as data only, and a dialog of its templates built hidden
// in this process: the templates' items are standard controls.
class ProgramDialogs : public testing::TestWithParam<DialogKeys> {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&classes);
        module = LoadLibraryExA(ExeUnderTest().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << ExeUnderTest();
    }
    void TearDown() override {
        if (dialog != nullptr) DestroyWindow(dialog);
        if (module != nullptr) FreeLibrary(module);
    }

    HWND Build(WORD templateId) {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5));  // RT_DIALOG
        if (found == nullptr) return nullptr;
        const auto* layout = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout, nullptr, PlainDialog, 0);
        return dialog;
    }

    HMODULE module{};
    HWND dialog{};
};

TEST_P(ProgramDialogs, TabVisitsTheItemsInOrderAndEachMnemonicLeadsToItsItemOnce) {
    const DialogKeys& keys = GetParam();
    ASSERT_NE(Build(keys.templateId), nullptr) << keys.name;
    std::vector<int> visited;
    const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    for (HWND item = first; item != nullptr && visited.size() <= keys.tabOrder.size();) {
        visited.push_back(GetDlgCtrlID(item));
        item = GetNextDlgTabItem(dialog, item, FALSE);
        if (item == first) break;
    }
    EXPECT_EQ(visited, keys.tabOrder);

    std::map<char, int> targets;
    for (HWND item = GetWindow(dialog, GW_CHILD); item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
        const wchar_t letter = Mnemonic(TextOf(item));
        if (letter == 0) continue;
        ASSERT_LT(letter, 0x80) << keys.name;
        const auto code = SendMessageW(item, WM_GETDLGCODE, 0, 0);
        // A label's mnemonic moves the focus on to the next tab stop, as the dialog manager does.
        const HWND target = (code & DLGC_STATIC) != 0 && (code & DLGC_BUTTON) == 0
                                ? GetNextDlgTabItem(dialog, item, FALSE)
                                : item;
        const bool fresh = targets.emplace(static_cast<char>(letter), GetDlgCtrlID(target)).second;
        EXPECT_TRUE(fresh) << keys.name << ": '" << Narrow(letter) << "' twice";
    }
    EXPECT_EQ(targets, keys.mnemonicTargets) << keys.name;
}

INSTANTIATE_TEST_SUITE_P(Templates, ProgramDialogs, testing::ValuesIn(dialogs), ByName());

// Each item's text and its submenu, depth first; `path` names the menu.
void CheckMenu(HMENU menu, const std::string& path, int& menusChecked) {
    std::map<wchar_t, std::wstring> taken;
    const int count = GetMenuItemCount(menu);
    ASSERT_GT(count, 0) << path;
    for (int index = 0; index < count; ++index) {
        wchar_t text[128]{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        item.dwTypeData = text;
        item.cch = static_cast<UINT>(std::size(text));
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item)) << path << " " << index;
        if ((item.fType & MFT_SEPARATOR) != 0) continue;
        const wchar_t letter = Mnemonic(text);
        EXPECT_NE(letter, 0) << path << ": item " << index << " has no mnemonic";
        const auto [kept, fresh] = taken.emplace(letter, text);
        EXPECT_TRUE(fresh) << path << ": '" << Narrow(letter) << "' twice, item " << index;
        if (item.hSubMenu != nullptr) CheckMenu(item.hSubMenu, path + " > " + Narrow(letter), menusChecked);
    }
    ++menusChecked;
}

TEST(ProgramMenu, EveryItemHasAMnemonicOfItsOwnInItsMenu) {
    HMODULE module = LoadLibraryExA(ExeUnderTest().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << ExeUnderTest();
    HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(MainMenu));
    ASSERT_NE(menu, nullptr);
    int menusChecked = 0;
    CheckMenu(menu, "menu bar", menusChecked);
    EXPECT_EQ(menusChecked, 7) << "the bar, File, View, View > Language, Demo with its probe's buffers, and Help";
    DestroyMenu(menu);
    FreeLibrary(module);
}

}  // namespace
