#pragma once

#include "framework/control.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

// A list-view control in report style: columns with headers, one row
// selected at a time, the whole row highlighted. Texts are UTF-8 and go
// through the wide messages, so a name in any script shows as it is. Its
// notifications (WM_NOTIFY: LVN_ITEMCHANGED, LVN_COLUMNCLICK) reach the
// parent's own handler.
class ListView : public Control {
public:
    ListView(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId);

    const char* ClassName() override;
    // Called once the native control exists: the whole row selects.
    void OnCreated() override;

    // Adds a column at the end, `pixels` wide.
    void AddColumn(const std::string& text, int pixels);
    void SetColumnWidth(int column, int pixels);
    int ColumnCount() const { return columns; }
    // The header's text of `column`.
    std::wstring ColumnTitle(int column) const;
    // Adds a row at the end with its first cell; its index.
    int AddRow(const std::string& text);
    void SetCell(int row, int column, const std::string& text);
    void Clear();
    int RowCount() const;
    // The selected row, -1 for none; selecting -1 clears the selection.
    int SelectedRow() const;
    void SelectRow(int row);

    static constexpr std::uint32_t DefaultStyle =
        WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    static constexpr std::uint32_t DefaultExStyle = WS_EX_CLIENTEDGE;

private:
    int columns{};
};
