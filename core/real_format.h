#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest text FormatReal gives; a field's text buffer holds 23
// characters and the terminator.
inline constexpr std::size_t MaxRealTextLength = 22;

// The text of a real with `decimals` digits after the point, as the value
// fields show it: "-" whenever the sign bit is set, the exact value rounded
// to 10 significant digits, then rounded half up to `decimals` digits
// (0.125 with 2 gives "0.13"). "Nan", "+Inf" and "-Inf" for the special
// values. A text that would be longer than MaxRealTextLength characters
// becomes the 10 significant digits in exponent form: "3.402823466e+38".
// No point when `decimals` is 0 or less.
std::string FormatReal(float value, std::int32_t decimals);
