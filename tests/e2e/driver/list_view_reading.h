#pragma once

#include <windows.h>

#include <string>

// A list-view control of another process, read and driven through memory
// of that process: LVM_GETITEMTEXT and LVM_SETITEMSTATE carry a record that
// only the list's own process can read and write, so the driver lends it a
// block (RemoteBlock).

// The rows, the columns of its header.
int ListRowCount(HWND list);
// Row `row`'s cells, separated by a tab; `read` false when the process
// cannot be reached or there is no such row.
std::string ListRowText(HWND list, int row, bool& read);
// The selected row, -1 for none.
int ListSelectedRow(HWND list);
// Selects row `row` (and only it) as a click does: the list notifies its
// parent (LVN_ITEMCHANGED) before the answer. False when it refused.
bool ListSelectRow(HWND list, int row);
// A click on the header of column `column` (button down and up in the
// middle of its item, sent): the list's parent gets LVN_COLUMNCLICK and has
// handled it before the answer.
bool ListColumnClick(HWND list, int column);
