#include "core/real_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    // |value| = m * 2^e with a 24-bit m: its digits are m * 2^e, or m * 5^-e
    // with -e decimals, worked out in base 10^9.
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    const int binaryExponent = exponent - 24;
    constexpr std::uint32_t Base = 1000000000;
    std::vector<std::uint32_t> limbs{mantissa % Base, mantissa / Base};  // least significant first
    const auto multiply = [&limbs](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    };
    const std::size_t decimals = binaryExponent < 0 ? static_cast<std::size_t>(-binaryExponent) : 0;
    for (int step = 0; step < std::abs(binaryExponent); ++step) multiply(binaryExponent < 0 ? 5 : 2);
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        digits += std::string(9 - part.size(), '0') + part;
    }
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    Decimal number{digits, digits.size() - decimals};
    // As many decimals as the longest expansion has.
    number.digits.resize(number.integerDigits + static_cast<std::size_t>(ExactDecimals), '0');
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
