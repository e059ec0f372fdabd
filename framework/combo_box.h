#pragma once

#include "framework/list_box.h"

#include <windows.h>

#include <cstdint>

// A sorted combo box, as a drop-down list or with an edit field. It sends
// the combo-box messages for every inherited list operation. Its transfer
// record is a ComboTransferRecord.
class ComboBox : public ListBox {
public:
    ComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId,
             std::int32_t limit, bool editable);
    // Bound to the parent dialog's item `dialogItemId`; takes part in transfers.
    ComboBox(WindowObject* parentObject, int dialogItemId, std::int32_t limit);

    const char* ClassName() override;
    int TransferValue(void* cursor, int direction) override;
    // Called once the native combo box exists: sets the input limit.
    void OnCreated() override;
    UINT ListMessage(ListOperation operation) override;

    // The text of the selection or edit field (UTF-8); at most maxCount - 1
    // bytes, cut at the end of a whole character, terminated; returns the
    // bytes copied.
    int GetText(char* buffer, int maxCount);
    // Selects the first item that begins with `text`, in any case; when none
    // does, sets the field's text instead.
    void SetText(const char* text);

    std::int32_t TextLimit() const { return textLimit; }

    static constexpr std::uint32_t DropDownListStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_SORT | CBS_DROPDOWNLIST;
    static constexpr std::uint32_t EditableStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_SORT | CBS_AUTOHSCROLL | CBS_DROPDOWN;

protected:
    // Bytes of the record text, terminator included, and the input
    // limit (textLimit - 1) of an editable box; 0 for none.
    std::int32_t textLimit{};
};
