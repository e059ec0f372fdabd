#pragma once

#include "framework/control.h"
#include "framework/list_operation.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

class StringCollection;

// A sorted list box. Its list operations send the message that ListMessage
// gives for each operation, so that ComboBox inherits them unchanged; the
// items' texts are UTF-8, sent and read in their wide forms. Its transfer
// record is a ListTransferRecord.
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
    // bytes; the length copied, negative for a bad index.
    LRESULT GetString(char* buffer, int index);
    // The bytes of item `index`'s text in UTF-8; negative for a bad index.
    LRESULT GetStringLength(int index);
    // Selects the first item from `startIndex` on (-1: from the top) whose
    // text begins with `text`, in any case; its index or -1.
    LRESULT SelectString(const char* text, int startIndex);
    LRESULT GetSelectedIndex();
    void SetSelectedIndex(int index);
    // Copies at most maxCount bytes of the selected item, cut at the end of
    // a whole character, and a terminator into `buffer` (maxCount + 1
    // bytes); the number copied, or -1 with the buffer untouched when
    // nothing is selected.
    LRESULT GetSelectedString(char* buffer, int maxCount);

    static constexpr std::uint32_t DefaultStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | LBS_NOTIFY | LBS_SORT;
    static constexpr std::uint32_t DefaultExStyle = WS_EX_CLIENTEDGE;

protected:
    // Sends the message of `operation` to the control (its wide form).
    LRESULT SendList(ListOperation operation, WPARAM wParam, LPARAM lParam);
    // Sends the message of `operation` with `text` in its wide form.
    LRESULT SendListText(ListOperation operation, WPARAM wParam, const char* text);
    // Item `index`'s text in UTF-8, or nothing for a bad index.
    std::optional<std::string> ItemText(int index);
    // Fills the list from a transfer record's strings, in collection order.
    void FillFrom(const StringCollection* strings);
};
