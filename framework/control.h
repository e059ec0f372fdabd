#pragma once

#include "framework/window.h"

#include <windows.h>

#include <cstdint>

// Base of the standard controls: a window of a class that the native system
// provides, bound to its object by replacing the window procedure.
class Control : public Window {
public:
    // A control created in code, in the parent's client coordinates of the
    // 96-DPI design (its design place, when it has a size).
    Control(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
            int controlId);
    // A control bound to the parent dialog's item `dialogItemId`.
    Control(WindowObject* parentObject, int dialogItemId);

    // Abstract: every concrete control type names its native class.
    const char* ClassName() override;
    // Native classes are registered already.
    bool EnsureClassRegistered() override;
    // Called when the control needs painting: the native control paints itself.
    void OnWmPaint(MessageRecord& rec) override;

    static constexpr std::uint32_t DefaultStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
};
