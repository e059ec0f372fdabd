#include "core/real_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWord(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string_view Digits(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && IsDigit(text[position])) ++position;
    return text.substr(start, position - start);
}

// The parts of "digits [. digits] [e [sign] digits]".
struct DecimalParts {
    std::string_view integer;
    std::string_view fraction;
    bool negativeExponent;
    std::string_view exponent;
};

std::optional<DecimalParts> SplitDecimal(std::string_view text) {
    DecimalParts parts{};
    std::size_t position = 0;
    parts.integer = Digits(text, position);
    if (position < text.size() && text[position] == '.') {
        ++position;
        parts.fraction = Digits(text, position);
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            parts.negativeExponent = text[position] == '-';
            ++position;
        }
        parts.exponent = Digits(text, position);
        if (parts.exponent.empty()) return std::nullopt;
    }
    if (position != text.size()) return std::nullopt;
    return parts;
}

// Whether a number whose conversion is out of range is too large rather
// than too small: its first significant digit stands left of the point.
bool Overflows(const DecimalParts& parts) {
    const std::string digits = std::string(parts.integer) + std::string(parts.fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return false;
    long exponent = 0;
    for (char c : parts.exponent) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    if (parts.negativeExponent) exponent = -exponent;
    return static_cast<long>(parts.integer.size()) - static_cast<long>(first) - 1 + exponent > 0;
}

std::optional<float> DecimalValue(const DecimalParts& parts) {
    std::string normal = parts.integer.empty() ? "0" : std::string(parts.integer);
    normal += '.';
    normal += parts.fraction.empty() ? "0" : std::string(parts.fraction);
    if (!parts.exponent.empty()) {
        normal += parts.negativeExponent ? "e-" : "e";
        normal += parts.exponent;
    }
    float value = 0.0f;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (Overflows(parts)) return std::nullopt;
        return 0.0f;  // below the smallest float: the nearest one is zero
    }
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<float> ParseReal(std::string_view text) {
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    std::string_view rest(typed);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;

    std::optional<float> magnitude;
    if (IsWord(rest, "inf")) {
        magnitude = std::numeric_limits<float>::infinity();
    } else if (IsWord(rest, "nan")) {
        magnitude = std::numeric_limits<float>::quiet_NaN();
    } else if (const std::optional<DecimalParts> parts = SplitDecimal(rest)) {
        magnitude = DecimalValue(*parts);
    }
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

float GetRealFromText(std::string_view text) {
    return ParseReal(text.substr(0, GetRealTextLimit)).value_or(0.0f);
}

bool ReadRealFromText(std::string_view text, float& value) {
    const std::optional<float> number = ParseReal(text.substr(0, ReadRealTextLimit));
    value = number.value_or(0.0f);
    return number.has_value();
}

std::optional<float> RealToWrite(std::string_view text) {
    if (text.empty()) return 0.0f;
    return ParseReal(text.substr(0, GetRealTextLimit));
}
