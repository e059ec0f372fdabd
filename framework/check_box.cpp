#include "framework/check_box.h"

#include <cstring>

CheckBox::CheckBox(WindowObject* parentObject, const char* text, int left, int top, int cx,
                   int cy, int controlId)
    : PushButton(parentObject, text, left, top, cx, cy, controlId) {
    SetStyle(DefaultStyle);
}

CheckBox::CheckBox(WindowObject* parentObject, int dialogItemId)
    : PushButton(parentObject, dialogItemId) {
    EnableDataTransfer();
}

int CheckBox::TransferValue(void* cursor, int direction) {
    // The record is one 32-bit state; the buffer need not be aligned.
    std::uint32_t state = 0;
    if (direction == ControlsToBuffer) {
        state = static_cast<std::uint32_t>(GetCheckState());
        std::memcpy(cursor, &state, sizeof state);
    } else if (direction == BufferToControls) {
        std::memcpy(&state, cursor, sizeof state);
        SetCheckState(state);
    }
    return static_cast<int>(sizeof state);
}

LRESULT CheckBox::GetCheckState() {
    return SendMessageW(handle, BM_GETCHECK, 0, 0);
}

void CheckBox::SetCheckState(std::uint32_t state) {
    SendMessageW(handle, BM_SETCHECK, state, 0);
}

void CheckBox::SetChecked() {
    SetCheckState(BST_CHECKED);
}
