#pragma once

#include "framework/edit_field.h"

#include <windows.h>

#include <cstdint>

// A right-aligned edit field for a device value: shows a real with a fixed
// count of decimals and reads back the number the user typed.
class FloatEdit : public EditField {
public:
    // A field made in code; single line, the text cannot scroll past its width.
    FloatEdit(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy, int controlId,
              std::int32_t decimalCount);
    // The field with this id in the parent dialog's template.
    FloatEdit(WindowObject* parentObject, int dialogItemId, std::int32_t decimalCount);

    void SetReal(float value);
    // The typed number; 0.0 when the text is not a valid number.
    float GetReal();
    // Stores the typed number (0.0 when the text is not valid) and returns
    // whether the text was a valid number.
    bool ReadReal(float& value);
    // The number a Write button sends: GetReal's reading, except that a text
    // which is neither empty nor a valid number gives false and no number.
    bool GetRealToWrite(float& value);

    static constexpr std::uint32_t FieldStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_RIGHT;

private:
    std::int32_t decimals{};
};
