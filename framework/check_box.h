#pragma once

#include "framework/push_button.h"

#include <windows.h>

#include <cstdint>

// A check box that toggles itself on each click (BS_AUTOCHECKBOX). Its
// transfer record is one 32-bit check state.
class CheckBox : public PushButton {
public:
    CheckBox(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
             int controlId);
    // Bound to the parent dialog's item `dialogItemId`; takes part in transfers.
    CheckBox(WindowObject* parentObject, int dialogItemId);

    int TransferValue(void* cursor, int direction) override;

    // BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2.
    LRESULT GetCheckState();
    void SetCheckState(std::uint32_t state);
    void SetChecked();

    static constexpr std::uint32_t DefaultStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;
};
