#include "framework/push_button.h"

PushButton::PushButton(WindowObject* parentObject, const char* text, int left, int top, int cx,
                       int cy, int controlId)
    : Control(parentObject, text, left, top, cx, cy, controlId) {
    SetStyle(DefaultStyle);
}

PushButton::PushButton(WindowObject* parentObject, int dialogItemId)
    : Control(parentObject, dialogItemId) {}

const char* PushButton::ClassName() {
    return "Button";
}
