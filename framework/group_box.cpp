/*
 * Builds a system Button control that BS_GROUPBOX in the default style turns into a titled frame.
 */
#include "framework/group_box.h"

GroupBox::GroupBox(WindowObject* parentObject, const char* text, int left, int top, int cx,
                   int cy, int controlId)
    : Control(parentObject, text, left, top, cx, cy, controlId) {
    SetStyle(DefaultStyle);
}

const char* GroupBox::ClassName() {
    return "Button";
}
