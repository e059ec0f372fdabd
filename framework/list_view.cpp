#include "framework/list_view.h"

#include "framework/wide_text.h"

#include <iterator>

ListView::ListView(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId)
    : Control(parentObject, nullptr, left, top, cx, cy, controlId) {
    SetStyle(DefaultStyle);
    SetExStyle(DefaultExStyle);
}

const char* ListView::ClassName() {
    return WC_LISTVIEWA;
}

void ListView::OnCreated() {
    Control::OnCreated();
    SendMessageW(handle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void ListView::AddColumn(const std::string& text, int pixels) {
    std::wstring wide = WideText(text);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = pixels;
    column.pszText = wide.data();
    column.iSubItem = columns;
    SendMessageW(handle, LVM_INSERTCOLUMNW, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&column));
    ++columns;
}

void ListView::SetColumnWidth(int column, int pixels) {
    SendMessageW(handle, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(pixels, 0));
}

std::wstring ListView::ColumnTitle(int column) const {
    wchar_t text[128]{};
    LVCOLUMNW asked{};
    asked.mask = LVCF_TEXT;
    asked.pszText = text;
    asked.cchTextMax = static_cast<int>(std::size(text));
    if (!SendMessageW(handle, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&asked))) return {};
    return text;
}

int ListView::AddRow(const std::string& text) {
    std::wstring wide = WideText(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = RowCount();
    item.pszText = wide.data();
    return static_cast<int>(SendMessageW(handle, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetCell(int row, int column, const std::string& text) {
    std::wstring wide = WideText(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(handle, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListView::Clear() {
    SendMessageW(handle, LVM_DELETEALLITEMS, 0, 0);
}

int ListView::RowCount() const {
    return static_cast<int>(SendMessageW(handle, LVM_GETITEMCOUNT, 0, 0));
}

int ListView::SelectedRow() const {
    return static_cast<int>(SendMessageW(handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView::SelectRow(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    SendMessageW(handle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    if (row < 0) return;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(handle, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(handle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}
