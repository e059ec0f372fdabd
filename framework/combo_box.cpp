#include "framework/combo_box.h"

#include "framework/list_transfer_record.h"
#include "framework/record_text.h"
#include "framework/wide_text.h"

#include <cstddef>
#include <cstring>
#include <memory>

ComboBox::ComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId,
                   std::int32_t limit, bool editable)
    : ListBox(parentObject, left, top, cx, cy, controlId), textLimit(limit) {
    SetStyle(editable ? EditableStyle : DropDownListStyle);
}

ComboBox::ComboBox(WindowObject* parentObject, int dialogItemId, std::int32_t limit)
    : ListBox(parentObject, dialogItemId), textLimit(limit) {}

const char* ComboBox::ClassName() {
    return "Combobox";
}

UINT ComboBox::ListMessage(ListOperation operation) {
    return ComboBoxMessage(operation);
}

void ComboBox::OnCreated() {
    ListBox::OnCreated();
    if (textLimit > 0) {
        SendMessageW(handle, CB_LIMITTEXT, static_cast<WPARAM>(textLimit - 1), 0);
    }
}

int ComboBox::GetText(char* buffer, int maxCount) {
    return CopyWholeCharacters(WindowTextUtf8(handle), buffer, maxCount);
}

void ComboBox::SetText(const char* text) {
    if (SelectString(text, -1) < 0) SetWindowTextUtf8(handle, text);
}

int ComboBox::TransferValue(void* cursor, int direction) {
    // Without a limit the record holds the strings cell only.
    const int textSize = textLimit > 0 ? textLimit : 0;
    char* const text = ComboTransferRecord::Text(cursor);
    if (direction == ControlsToBuffer) {
        if (textSize > 0) GetText(text, textSize);
    } else if (direction == BufferToControls) {
        StringCollection* strings = nullptr;
        std::memcpy(&strings, cursor, sizeof strings);
        FillFrom(strings);
        std::unique_ptr<char[]> copy;
        const char* const shown = RecordText(text, static_cast<std::size_t>(textSize), copy);
        if (shown != nullptr) SetText(shown);
    }
    return static_cast<int>(sizeof(StringCollection*)) + textSize;
}
