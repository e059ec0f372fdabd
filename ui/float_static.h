#pragma once

#include "framework/static_text.h"

#include <windows.h>

#include <cstdint>

// A read-only, right-aligned, sunken field that shows a device value: a
// real with a fixed count of decimals, an integer, a firmware version, a
// date, or a probe or output type name.
class FloatStatic : public StaticText {
public:
    // A field made in code.
    FloatStatic(WindowObject* parentObject, const char* text, int left, int top, int cx, int cy, int controlId,
                std::int32_t decimalCount);
    // The field with this id in the parent dialog's template; the template's style stays.
    FloatStatic(WindowObject* parentObject, int dialogItemId, std::int32_t decimalCount);

    void SetReal(float value);
    void SetInteger(std::int32_t value);
    void SetVersion(std::uint16_t version);
    void SetOutputName(std::uint8_t code);
    void SetProbeName(std::uint8_t code);
    void SetDate(std::uint32_t date);

    static constexpr std::uint32_t FieldStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;
    static constexpr std::uint32_t FieldExStyle = WS_EX_CLIENTEDGE;

private:
    std::int32_t decimals{};
};
