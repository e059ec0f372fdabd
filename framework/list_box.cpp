/*
 * Drives a native list control through messages and moves its strings and selection to and from a
 * transfer record. List operations pass through SendList, which asks the virtual ListMessage for
 * the number to send, so a derived class can redirect them all by overriding that one method.
 * Multiple-selection work in TransferValue sends LB_ messages directly instead.
 */
#include "framework/list_box.h"

#include "framework/list_transfer_record.h"
#include "framework/string_collection.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

ListBox::ListBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId)
    : Control(parentObject, nullptr, left, top, cx, cy, controlId) {
    SetStyle(DefaultStyle);
    SetExStyle(DefaultExStyle);
}

// Sets no styles, unlike the other constructor: the item's own style decides whether TransferValue
// treats it as single or multiple selection.
ListBox::ListBox(WindowObject* parentObject, int dialogItemId)
    : Control(parentObject, dialogItemId) {
    EnableDataTransfer();
}

const char* ListBox::ClassName() {
    return "Listbox";
}

UINT ListBox::ListMessage(ListOperation operation) {
    return ListBoxMessage(operation);
}

LRESULT ListBox::SendList(ListOperation operation, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(handle, ListMessage(operation), wParam, lParam);
}

LRESULT ListBox::AddString(const char* text) {
    return SendList(ListOperation::AddString, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT ListBox::InsertString(const char* text, int index) {
    return SendList(ListOperation::InsertString, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text));
}

void ListBox::ClearList() {
    SendList(ListOperation::ResetContent, 0, 0);
}

LRESULT ListBox::GetString(char* buffer, int index) {
    return SendList(ListOperation::GetText, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(buffer));
}

LRESULT ListBox::GetStringLength(int index) {
    return SendList(ListOperation::GetTextLength, static_cast<WPARAM>(index), 0);
}

LRESULT ListBox::SelectString(const char* text, int startIndex) {
    return SendList(ListOperation::SelectString, static_cast<WPARAM>(startIndex),
                    reinterpret_cast<LPARAM>(text));
}

LRESULT ListBox::GetSelectedIndex() {
    return SendList(ListOperation::GetSelection, 0, 0);
}

void ListBox::SetSelectedIndex(int index) {
    SendList(ListOperation::SetSelection, static_cast<WPARAM>(index), 0);
}

// Asks for the length first, because the native copy takes no buffer size and would write past a
// short buffer.
LRESULT ListBox::GetSelectedString(char* buffer, int maxCount) {
    const LRESULT index = GetSelectedIndex();
    if (index < 0 || maxCount < 0) return -1;
    const auto item = static_cast<int>(index);
    const LRESULT length = GetStringLength(item);
    if (length < 0) return -1;
    if (maxCount >= length) return GetString(buffer, item);

    // The item is longer than the buffer: copy it whole, then cut it.
    const auto size = static_cast<std::size_t>(length) + 1;
    // With length 10 and maxCount 4, this holds 11 characters; 4 are copied, buffer[4] gets the
    // terminator and 4 is returned.
    std::unique_ptr<char[]> whole(new (std::nothrow) char[size]);
    if (whole == nullptr) return -1;
    // Leaves an empty string to copy should the control write nothing.
    whole[0] = '\0';
    whole[size - 1] = '\0';
    GetString(whole.get(), item);
    const auto count = static_cast<std::size_t>(maxCount);
    std::memcpy(buffer, whole.get(), count);
    buffer[count] = '\0';
    return maxCount;
}

void ListBox::FillFrom(const StringCollection* strings) {
    ClearList();
    if (strings == nullptr) return;
    strings->ForEach([this](void* text) { AddString(static_cast<const char*>(text)); });
}

// Direction selects reading or writing; any other value changes nothing and just yields the
// record's size.
int ListBox::TransferValue(void* cursor, int direction) {
    // Records are packed one after another, so this one may be unaligned.
    ListTransferRecord record;
    std::memcpy(&record, cursor, sizeof record);
    const auto nativeStyle = static_cast<std::uint32_t>(GetWindowLongA(handle, GWL_STYLE));
    const bool multiple = (nativeStyle & LBS_MULTIPLESEL) != 0;

    if (direction == ControlsToBuffer && multiple) {
        // The record owns its index array. The old one is freed here, and the pointer is then
        // overwritten even when New returns null, so no stale pointer is copied back.
        IndexArray::Release(record.selection.indexes);
        const auto count = static_cast<std::int32_t>(SendMessageA(handle, LB_GETSELCOUNT, 0, 0));
        record.selection.indexes = IndexArray::New(count);
        if (record.selection.indexes != nullptr) {
            SendMessageA(handle, LB_GETSELITEMS, static_cast<WPARAM>(count),
                         reinterpret_cast<LPARAM>(IndexArray::Indexes(record.selection.indexes)));
        }
        std::memcpy(cursor, &record, sizeof record);
    } else if (direction == ControlsToBuffer) {
        record.selection.indexes = nullptr;  // the whole cell, where it is wider than an index
        record.selection.index = static_cast<std::int32_t>(GetSelectedIndex());
        std::memcpy(cursor, &record, sizeof record);
    } else if (direction == BufferToControls) {
        // Must come before selecting, since clearing the list drops the selection. Indexes count
        // positions in the filled list: with LBS_SORT, strings "b", "a" put "a" at index 0.
        FillFrom(record.strings);
        if (multiple) {
            // Index -1 addresses every item, so this deselects all before the recorded ones are
            // selected.
            SendMessageA(handle, LB_SETSEL, FALSE, -1);
            std::int32_t* const indexes = record.selection.indexes;
            const std::int32_t count = indexes != nullptr ? IndexArray::Count(indexes) : 0;
            for (std::int32_t i = 0; i < count; ++i) {
                SendMessageA(handle, LB_SETSEL, TRUE, IndexArray::Indexes(indexes)[i]);
            }
        } else {
            // An index of -1 leaves nothing selected.
            SetSelectedIndex(record.selection.index);
        }
    }
    return static_cast<int>(sizeof record);
}
