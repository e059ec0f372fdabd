#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Characters of a field's text that GetReal and ReadReal read; the rest of
// a longer text is ignored.
inline constexpr std::size_t GetRealTextLimit = 23;
inline constexpr std::size_t ReadRealTextLimit = 15;

// A typed number, converted to the nearest float: leading spaces, an
// optional sign, then digits with an optional point and exponent (either
// side of the point may be empty: "-.5", "7.", "."), or the word Inf or
// Nan in any case. A comma counts as a point. Nothing may follow. Nothing
// when the text is not such a number, or when its magnitude is beyond the
// range of a float (1e39).
std::optional<float> ParseReal(std::string_view text);

// GetReal's reading of a field's text: its first GetRealTextLimit
// characters; 0.0 when they are not a number.
float GetRealFromText(std::string_view text);

// ReadReal's reading of a field's text: its first ReadRealTextLimit
// characters. Stores the number, or 0.0 when they are not one, and returns
// whether they were.
bool ReadRealFromText(std::string_view text, float& value);

// What a Write button writes for a field's text: 0.0 for an empty text,
// else its first GetRealTextLimit characters as a number; nothing when
// they are not one, and then nothing is written.
std::optional<float> RealToWrite(std::string_view text);
