// The history window's lists sorted from the keyboard: the context menu of
// a list (the Apps key, Shift+F10, or a right click) offers its columns.
#include "ui/history_window.h"

#include "framework/list_view.h"
#include "ui/wide_text.h"

#include <windowsx.h>

#include <string>

namespace {

constexpr const char* SortHeading = "Sort by";
constexpr int MnemonicColumns = 9;

// Where a menu asked for by the keyboard (lParam -1) opens: at the list's
// selected row, else its top left corner.
POINT MenuPlace(const ListView& list, LPARAM lParam) {
    if (lParam != -1) return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT row{};
    row.left = LVIR_LABEL;
    const int selected = list.SelectedRow();
    POINT place{0, 0};
    if (selected >= 0 &&
        SendMessageW(list.handle, LVM_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&row))) {
        place = POINT{row.left, row.bottom};
    }
    ClientToScreen(list.handle, &place);
    return place;
}

}  // namespace

void HistoryWindow::OnContextMenu(MessageRecord& rec) {
    const auto asked = reinterpret_cast<HWND>(rec.wParam);
    ListView* const list = asked == transmitterList->handle || IsChild(transmitterList->handle, asked) ? transmitterList
                           : asked == eventList->handle || IsChild(eventList->handle, asked)         ? eventList
                                                                                                    : nullptr;
    rec.result = 0;
    if (list == nullptr) {
        DefaultProcessing(rec);
        return;
    }
    const Rows& rows = list == transmitterList ? transmitterRows : eventRows;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const std::wstring heading = Utf16FromUtf8(SortHeading).value_or(std::wstring());
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, heading.c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Each column is the command of its number from 1 on, its mnemonic the
    // same figure for the first nine.
    for (int column = 0; column < list->ColumnCount(); ++column) {
        std::wstring item = column < MnemonicColumns ? L"&" + std::to_wstring(column + 1) + L" " : L"";
        item += list->ColumnTitle(column);
        const UINT checked = column == rows.column ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(menu, MF_STRING | checked, static_cast<UINT_PTR>(column + 1), item.c_str());
    }
    const POINT place = MenuPlace(*list, rec.lParam);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, place.x, place.y, 0, handle, nullptr));
    DestroyMenu(menu);
    if (chosen > 0) SortList(list == transmitterList, chosen - 1);
}
