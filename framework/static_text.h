#pragma once

#include "framework/control.h"

#include <windows.h>

#include <cstdint>

// A text label; not a tab stop. Its texts are UTF-8; its transfer record is
// textLimit bytes of text, terminated.
class StaticText : public Control {
public:
    StaticText(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
               int controlId, std::int32_t limit);
    // Bound to the parent dialog's item `dialogItemId`; takes part in
    // transfers. Also binds EditField items.
    StaticText(WindowObject* parentObject, int dialogItemId, std::int32_t limit);

    const char* ClassName() override;
    int TransferValue(void* cursor, int direction) override;

    // Copies at most maxCount - 1 bytes of the text, cut at the end of a
    // whole character, and terminates them; returns the bytes copied.
    int GetText(char* buffer, int maxCount);
    void SetText(const char* text);
    void ClearText();

    std::int32_t TextLimit() const { return textLimit; }

    static constexpr std::uint32_t DefaultStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;

protected:
    // Bytes of the record text, terminator included; 0 for none.
    std::int32_t textLimit{};
};
