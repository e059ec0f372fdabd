#include "framework/control.h"

#include "framework/run_error.h"

Control::Control(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
                 int controlId)
    : Window(parentObject, text) {
    SetStyle(DefaultStyle);
    SetPlace(left, top, cx, cy);
    // One made without a size is placed by its owner's code.
    if (cx > 0 && cy > 0) SetDesignPlace(left, top, cx, cy);
    SetId(controlId);
    // Its role is its class's, named by its text unless told otherwise.
    Accessibility();
}

Control::Control(WindowObject* parentObject, int dialogItemId)
    : Window(parentObject, dialogItemId) {
    Accessibility();
}

const char* Control::ClassName() {
    RunError(RunErrorCode::AbstractCall);
}

bool Control::EnsureClassRegistered() {
    return true;
}

void Control::OnWmPaint(MessageRecord& rec) {
    DefaultProcessing(rec);
}
