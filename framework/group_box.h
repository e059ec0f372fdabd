#pragma once

#include "framework/control.h"

#include <cstdint>

// A framed group title; not a tab stop.
class GroupBox : public Control {
public:
    GroupBox(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
             int controlId);

    const char* ClassName() override;

    // WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX
    static constexpr std::uint32_t DefaultStyle = 0x50020007;
};
