#include "framework/list_box.h"

#include "framework/list_transfer_record.h"
#include "framework/string_collection.h"
#include "framework/wide_text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
    return SendMessageW(handle, ListMessage(operation), wParam, lParam);
}

LRESULT ListBox::SendListText(ListOperation operation, WPARAM wParam, const char* text) {
    const std::wstring wide = WideText(text);
    return SendList(operation, wParam, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::optional<std::string> ListBox::ItemText(int index) {
    const LRESULT length = SendList(ListOperation::GetTextLength, static_cast<WPARAM>(index), 0);
    if (length < 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendList(ListOperation::GetText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
    if (copied < 0) return std::nullopt;
    wide.resize(static_cast<std::size_t>(copied) < wide.size() ? static_cast<std::size_t>(copied) : wide.size() - 1);
    return Utf8Text(wide);
}

LRESULT ListBox::AddString(const char* text) {
    return SendListText(ListOperation::AddString, 0, text);
}

LRESULT ListBox::InsertString(const char* text, int index) {
    return SendListText(ListOperation::InsertString, static_cast<WPARAM>(index), text);
}

void ListBox::ClearList() {
    SendList(ListOperation::ResetContent, 0, 0);
}

LRESULT ListBox::GetString(char* buffer, int index) {
    const std::optional<std::string> text = ItemText(index);
    if (!text) return LB_ERR;
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return static_cast<LRESULT>(text->size());
}

LRESULT ListBox::GetStringLength(int index) {
    const std::optional<std::string> text = ItemText(index);
    return text ? static_cast<LRESULT>(text->size()) : LB_ERR;
}

LRESULT ListBox::SelectString(const char* text, int startIndex) {
    return SendListText(ListOperation::SelectString, static_cast<WPARAM>(startIndex), text);
}

LRESULT ListBox::GetSelectedIndex() {
    return SendList(ListOperation::GetSelection, 0, 0);
}

void ListBox::SetSelectedIndex(int index) {
    SendList(ListOperation::SetSelection, static_cast<WPARAM>(index), 0);
}

LRESULT ListBox::GetSelectedString(char* buffer, int maxCount) {
    const LRESULT index = GetSelectedIndex();
    if (index < 0 || maxCount < 0) return -1;
    const std::optional<std::string> text = ItemText(static_cast<int>(index));
    if (!text) return -1;
    const std::size_t room = std::min(static_cast<std::size_t>(maxCount), text->size()) + 1;
    return CopyWholeCharacters(*text, buffer, static_cast<int>(room));
}

void ListBox::FillFrom(const StringCollection* strings) {
    ClearList();
    if (strings == nullptr) return;
    strings->ForEach([this](void* text) { AddString(static_cast<const char*>(text)); });
}

int ListBox::TransferValue(void* cursor, int direction) {
    // Records are packed one after another, so this one may be unaligned.
    ListTransferRecord record;
    std::memcpy(&record, cursor, sizeof record);
    const auto nativeStyle = static_cast<std::uint32_t>(GetWindowLongW(handle, GWL_STYLE));
    const bool multiple = (nativeStyle & LBS_MULTIPLESEL) != 0;

    if (direction == ControlsToBuffer && multiple) {
        IndexArray::Release(record.selection.indexes);
        const auto count = static_cast<std::int32_t>(SendMessageW(handle, LB_GETSELCOUNT, 0, 0));
        record.selection.indexes = IndexArray::New(count);
        if (record.selection.indexes != nullptr) {
            SendMessageW(handle, LB_GETSELITEMS, static_cast<WPARAM>(count),
                         reinterpret_cast<LPARAM>(IndexArray::Indexes(record.selection.indexes)));
        }
        std::memcpy(cursor, &record, sizeof record);
    } else if (direction == ControlsToBuffer) {
        record.selection.indexes = nullptr;  // the whole cell, where it is wider than an index
        record.selection.index = static_cast<std::int32_t>(GetSelectedIndex());
        std::memcpy(cursor, &record, sizeof record);
    } else if (direction == BufferToControls) {
        FillFrom(record.strings);
        if (multiple) {
            SendMessageW(handle, LB_SETSEL, FALSE, -1);
            std::int32_t* const indexes = record.selection.indexes;
            const std::int32_t count = indexes != nullptr ? IndexArray::Count(indexes) : 0;
            for (std::int32_t i = 0; i < count; ++i) {
                SendMessageW(handle, LB_SETSEL, TRUE, IndexArray::Indexes(indexes)[i]);
            }
        } else {
            SetSelectedIndex(record.selection.index);
        }
    }
    return static_cast<int>(sizeof record);
}
