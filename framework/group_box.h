#pragma once

#include "framework/control.h"

#include <windows.h>

#include <cstdint>

// A framed group title; not a tab stop.
class GroupBox : public Control {
public:
    GroupBox(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
             int controlId);

    const char* ClassName() override;

    static constexpr std::uint32_t DefaultStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX;
};
