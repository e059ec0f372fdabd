#pragma once

#include "framework/control.h"

#include <windows.h>

#include <cstdint>

// A push button; its clicks reach the parent as child notifications.
class PushButton : public Control {
public:
    PushButton(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
               int controlId);
    // Bound to the parent dialog's item `dialogItemId`.
    PushButton(WindowObject* parentObject, int dialogItemId);

    const char* ClassName() override;

    static constexpr std::uint32_t DefaultStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
};
