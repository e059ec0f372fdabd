#pragma once

#include "framework/control.h"
#include "framework/list_operation.h"

#include <windows.h>

#include <cstdint>

class StringCollection;

// A sorted list box. Its list operations send the message that ListMessage
// gives for each operation, so that ComboBox inherits them unchanged. Its
// transfer record is a ListTransferRecord.
class ListBox : public Control {
public:
    ListBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId);
    // Bound to the parent dialog's item `dialogItemId`; takes part in transfers.
    ListBox(WindowObject* parentObject, int dialogItemId);

    const char* ClassName() override;
    int TransferValue(void* cursor, int direction) override;

    // The native message of this control's kind for `operation`.
    virtual UINT ListMessage(ListOperation operation);

    // Index of the new item, negative on failure. Sorted styles sort it in.
    LRESULT AddString(const char* text);
    // At `index` (-1: at the end), sorted style or not.
    LRESULT InsertString(const char* text, int index);
    void ClearList();
    // Copies item `index` into `buffer`, which must hold its length + 1
    // characters; the length copied, negative for a bad index.
    LRESULT GetString(char* buffer, int index);
    LRESULT GetStringLength(int index);
    // Selects the first item from `startIndex` on (-1: from the top) whose
    // text begins with `text`, in any case; its index or -1.
    LRESULT SelectString(const char* text, int startIndex);
    LRESULT GetSelectedIndex();
    void SetSelectedIndex(int index);
    // Copies at most maxCount characters of the selected item and a
    // terminator into `buffer` (maxCount + 1 characters); the number
    // copied, or -1 with the buffer untouched when nothing is selected.
    LRESULT GetSelectedString(char* buffer, int maxCount);

    static constexpr std::uint32_t DefaultStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | LBS_NOTIFY | LBS_SORT;
    static constexpr std::uint32_t DefaultExStyle = WS_EX_CLIENTEDGE;

protected:
    // Sends the message of `operation` to the control.
    LRESULT SendList(ListOperation operation, WPARAM wParam, LPARAM lParam);
    // Fills the list from a transfer record's strings, in collection order.
    void FillFrom(const StringCollection* strings);
};
