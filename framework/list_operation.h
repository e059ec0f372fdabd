#pragma once

#include <windows.h>

// The list operations that ListBox and ComboBox share. Each control type
// answers an operation with the native message of its own kind, so every
// operation is written once, on ListBox.
enum class ListOperation : int {
    AddString = 0,
    InsertString = 1,
    DeleteString = 2,
    ResetContent = 3,
    GetCount = 4,
    GetText = 5,
    GetTextLength = 6,
    SelectString = 7,
    GetSelection = 8,
    SetSelection = 9,
    GetItemData = 10,
    SetItemData = 11,
};

inline constexpr int ListOperationCount = 12;

// The list-box message (LB_...) for the operation.
UINT ListBoxMessage(ListOperation operation);
// The combo-box message (CB_...) for the operation.
UINT ComboBoxMessage(ListOperation operation);
