#include "core/real_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t SignificantDigits = 10;
// Every float has an exact decimal expansion of at most 149 decimals.
constexpr int ExactDecimals = 149;

// A non-negative decimal number: `digits` without a point, the first
// `integerDigits` of them before it.
struct Decimal {
    std::string digits;
    std::size_t integerDigits;
};

Decimal ExactMagnitude(float value) {
    char text[48 + ExactDecimals];
    const char* end =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, ExactDecimals).ptr;
    const std::string_view expansion(text, static_cast<std::size_t>(end - text));
    const std::size_t point = expansion.find('.');
    Decimal number{std::string(expansion.substr(0, point)), point};
    number.digits += expansion.substr(point + 1);
    return number;
}

// Keeps the first `keep` digits, rounding half up on the next one; the
// dropped digits become zeros, or go when `truncate` is set.
void RoundAt(Decimal& number, std::size_t keep, bool truncate) {
    if (number.digits.size() < keep) number.digits.resize(keep, '0');
    const bool up = keep < number.digits.size() && number.digits[keep] >= '5';
    if (truncate) {
        number.digits.resize(keep);
    } else {
        number.digits.replace(keep, std::string::npos, number.digits.size() - keep, '0');
    }
    if (!up) return;
    std::size_t i = keep;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    if (i > 0) {
        ++number.digits[i - 1];
    } else {
        number.digits.insert(number.digits.begin(), '1');
        ++number.integerDigits;
    }
}

std::size_t FirstSignificant(const Decimal& number) {
    return number.digits.find_first_not_of('0');
}

std::string FixedText(Decimal number, std::size_t decimals) {
    RoundAt(number, number.integerDigits + decimals, true);
    std::string_view integer(number.digits.data(), number.integerDigits);
    const std::size_t leading = std::min(integer.find_first_not_of('0'), integer.size() - 1);
    std::string text(integer.substr(leading));
    if (decimals > 0) {
        text += '.';
        text += number.digits.substr(number.integerDigits);
    }
    return text;
}

std::string ExponentText(const Decimal& number) {
    const std::size_t first = FirstSignificant(number);
    if (first == std::string::npos) return "0.000000000e+00";
    const std::string mantissa = number.digits.substr(first, SignificantDigits);
    const long exponent = static_cast<long>(number.integerDigits) - static_cast<long>(first) - 1;
    std::string power = std::to_string(std::labs(exponent));
    if (power.size() < 2) power.insert(0, "0");
    return mantissa.substr(0, 1) + "." + mantissa.substr(1) + (exponent < 0 ? "e-" : "e+") + power;
}

}  // namespace

std::string FormatReal(float value, std::int32_t decimals) {
    if (std::isnan(value)) return "Nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return (sign.empty() ? "+" : sign) + "Inf";

    Decimal number = ExactMagnitude(value);
    const std::size_t first = FirstSignificant(number);
    if (first != std::string::npos) RoundAt(number, first + SignificantDigits, false);

    // More decimals than that never fit anyway.
    const std::int32_t shown = std::clamp(decimals, 0, static_cast<std::int32_t>(MaxRealTextLength));
    const std::string fixed = sign + FixedText(number, static_cast<std::size_t>(shown));
    if (fixed.size() <= MaxRealTextLength) return fixed;
    return sign + ExponentText(number);
}
