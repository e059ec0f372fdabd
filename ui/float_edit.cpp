/*
 * An edit field for a real number: it shows a float with a fixed count of decimals and offers
 * three ways to read the text back. Each reader copies the text to a local buffer and leaves the
 * parsing to its own core function, so their rules may differ.
 */
#include "ui/float_edit.h"

#include "core/real_format.h"
#include "core/real_reading.h"
#include "ui/shown_text.h"

#include <optional>
#include <string_view>

namespace {

// One more than the text limit, for the terminating '\0'.
constexpr int GetRealBuffer = static_cast<int>(GetRealTextLimit) + 1;
constexpr int ReadRealBuffer = static_cast<int>(ReadRealTextLimit) + 1;

}  // namespace

FloatEdit::FloatEdit(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
                     int controlId, std::int32_t decimalCount)
    : EditField(parentObject, text, left, top, cx, cy, controlId, 0, false), decimals(decimalCount) {
    SetStyle(FieldStyle);
}

// Takes over a control of a dialog template and, unlike the other constructor, sets no style here.
FloatEdit::FloatEdit(WindowObject* parentObject, int dialogItemId, std::int32_t decimalCount)
    : EditField(parentObject, dialogItemId, 0), decimals(decimalCount) {}

void FloatEdit::SetReal(float value) {
    ShowText(*this, FormatReal(value, decimals).c_str());
}

// Has no way to report a failure; callers that must know whether the text was usable need one of
// the two functions below.
float FloatEdit::GetReal() {
    char text[GetRealBuffer]{};
    GetText(text, GetRealBuffer);
    return GetRealFromText(text);
}

bool FloatEdit::ReadReal(float& value) {
    char text[ReadRealBuffer]{};
    GetText(text, ReadRealBuffer);
    return ReadRealFromText(text, value);
}

// On false `value` is left unchanged, so the caller must test the result before using it.
bool FloatEdit::GetRealToWrite(float& value) {
    char text[GetRealBuffer]{};
    GetText(text, GetRealBuffer);
    const std::optional<float> typed = RealToWrite(text);
    if (!typed.has_value()) return false;
    value = *typed;
    return true;
}
