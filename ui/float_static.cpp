#include "ui/float_static.h"

#include "core/real_format.h"
#include "core/value_text.h"
#include "ui/shown_text.h"
#include "language/translation.h"

FloatStatic::FloatStatic(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy,
                         int controlId, std::int32_t decimalCount)
    : StaticText(parentObject, text, left, top, cx, cy, controlId, 0), decimals(decimalCount) {
    SetStyle(FieldStyle);
    SetExStyle(FieldExStyle);
}

FloatStatic::FloatStatic(WindowObject* parentObject, int dialogItemId, std::int32_t decimalCount)
    : StaticText(parentObject, dialogItemId, 0), decimals(decimalCount) {}

void FloatStatic::SetReal(float value) {
    ShowText(*this, FormatReal(value, decimals).c_str());
}

void FloatStatic::SetInteger(std::int32_t value) {
    ShowText(*this, IntegerText(value).c_str());
}

void FloatStatic::SetVersion(std::uint16_t version) {
    ShowText(*this, VersionText(version).c_str());
}

void FloatStatic::SetOutputName(std::uint8_t code) {
    ShowText(*this, Tr(OutputTypeName(code)));
}

void FloatStatic::SetProbeName(std::uint8_t code) {
    ShowText(*this, Tr(ProbeTypeName(code)));
}

void FloatStatic::SetDate(std::uint32_t date) {
    ShowText(*this, DateText(date).c_str());
}
