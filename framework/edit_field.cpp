#include "framework/edit_field.h"

EditField::EditField(WindowObject* parentObject, const char* text, int left, int top, int cx,
                     int cy, int controlId, std::int32_t limit, bool multiLine)
    : StaticText(parentObject, text, left, top, cx, cy, controlId, limit) {
    SetStyle(multiLine ? MultiLineStyle : SingleLineStyle);
    SetExStyle(DefaultExStyle);
}

EditField::EditField(WindowObject* parentObject, int dialogItemId, std::int32_t limit)
    : StaticText(parentObject, dialogItemId, limit) {}

void EditField::OnCommand(MessageRecord& rec, int commandId) {
    switch (commandId) {
    case CutCommand: CutToClipboard(); break;
    case CopyCommand: CopyToClipboard(); break;
    case PasteCommand: PasteFromClipboard(); break;
    case DeleteCommand: DeleteSelection(); break;
    case ClearCommand: ClearAll(); break;
    case UndoCommand: UndoLastEdit(); break;
    default: StaticText::OnCommand(rec, commandId); break;
    }
}

const char* EditField::ClassName() {
    return "Edit";
}

void EditField::OnCreated() {
    StaticText::OnCreated();
    if (textLimit > 0) {
        SendMessageW(handle, EM_LIMITTEXT, static_cast<WPARAM>(textLimit - 1), 0);
    }
}

void EditField::CutToClipboard() {
    SendMessageW(handle, WM_CUT, 0, 0);
}

void EditField::CopyToClipboard() {
    SendMessageW(handle, WM_COPY, 0, 0);
}

void EditField::PasteFromClipboard() {
    SendMessageW(handle, WM_PASTE, 0, 0);
}

void EditField::DeleteSelection() {
    SendMessageW(handle, WM_CLEAR, 0, 0);
}

void EditField::ClearAll() {
    ClearText();
}

void EditField::UndoLastEdit() {
    SendMessageW(handle, WM_UNDO, 0, 0);
}
