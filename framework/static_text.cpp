#include "framework/static_text.h"

#include "framework/record_text.h"
#include "framework/wide_text.h"

#include <cstddef>
#include <memory>

StaticText::StaticText(WindowObject* parentObject, const char* text, int left, int top, int cx,
                       int cy, int controlId, std::int32_t limit)
    : Control(parentObject, text, left, top, cx, cy, controlId), textLimit(limit) {
    SetStyle(DefaultStyle);
}

StaticText::StaticText(WindowObject* parentObject, int dialogItemId, std::int32_t limit)
    : Control(parentObject, dialogItemId), textLimit(limit) {
    EnableDataTransfer();
}

const char* StaticText::ClassName() {
    return "Static";
}

int StaticText::TransferValue(void* cursor, int direction) {
    // Without a limit the record has no text: nothing is read or written,
    // so the record of the next control is never taken for this one's.
    if (textLimit <= 0) return 0;
    auto* record = static_cast<char*>(cursor);
    if (direction == ControlsToBuffer) {
        GetText(record, textLimit);
    } else if (direction == BufferToControls) {
        std::unique_ptr<char[]> copy;
        const char* const text = RecordText(record, static_cast<std::size_t>(textLimit), copy);
        if (text != nullptr) SetText(text);
    }
    return textLimit;
}

int StaticText::GetText(char* buffer, int maxCount) {
    return CopyWholeCharacters(WindowTextUtf8(handle), buffer, maxCount);
}

void StaticText::SetText(const char* text) {
    SetWindowTextUtf8(handle, text);
}

void StaticText::ClearText() {
    SetText("");
}
