/*
 * Checks the text that FormatReal gives for a float and a number of decimals, one table row per
 * test. The rows fix three forms: fixed notation with ten significant digits padded by zeros,
 * exponent notation once the fixed text would grow too wide, and words for NaN and the infinities.
 * Every row's text is also held against MaxRealTextLength.
 */
#include "core/real_format.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    const char* name;
    float value;
    // May be negative or huge: -3 gives 2.5 the same text as 0 does, and the largest int32 leads
    // to exponent notation.
    std::int32_t decimals;
    const char* text;
};

// gtest finds this by argument-dependent lookup, so it must stay in FormatCase's namespace.
// Without it a failure would print the row's raw bytes.
void PrintTo(const FormatCase& row, std::ostream* os) { *os << row.name; }

class FormatRealTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatRealTest, GivesTheFieldText) {
    const FormatCase& row = GetParam();
    const std::string text = FormatReal(row.value, row.decimals);
    EXPECT_EQ(text, row.text);
    EXPECT_LE(text.size(), MaxRealTextLength);
}

constexpr float Largest = std::numeric_limits<float>::max();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Fixed notation holds up to 22 characters: 1e19 with two decimals has 19 digits plus ".00", 22 in
// all, while the minus sign of -1e19 would make 23 and brings the exponent form. Exact halves go
// up, so 0.125 gives 0.13 where rounding to even would give 0.12.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRealTest,
    testing::Values(FormatCase{"OneAndAHalf", 1.5f, 3, "1.500"},
                    FormatCase{"SignOfATinyNegative", -0.0004f, 3, "-0.000"},
                    FormatCase{"FiveRoundsUp", 0.0005f, 3, "0.001"},
                    FormatCase{"HeldValueRounded", 12345.678f, 3, "12345.678"},
                    FormatCase{"Zero", 0.0f, 2, "0.00"},
                    FormatCase{"NegativeZero", -0.0f, 2, "-0.00"},
                    FormatCase{"Negative", -2.5f, 2, "-2.50"},
                    FormatCase{"TenBillion", 1e10f, 2, "10000000000.00"},
                    FormatCase{"ZerosAfterTenDigits", 1.2345678e10f, 2, "12345677820.00"},
                    FormatCase{"TenthDigitRoundedUp", 34359738368.0f, 2, "34359738370.00"},
                    FormatCase{"HalfUp", 0.125f, 2, "0.13"},
                    FormatCase{"CarryAddsADigit", 9.9999f, 2, "10.00"},
                    FormatCase{"SmallestFloat", std::numeric_limits<float>::denorm_min(), 3, "0.000"},
                    FormatCase{"NoDecimals", 2.5f, 0, "3"},
                    FormatCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 2, "Nan"},
                    FormatCase{"PlusInfinity", Infinity, 2, "+Inf"},
                    FormatCase{"MinusInfinity", -Infinity, 3, "-Inf"},
                    FormatCase{"WidestFixedTwoDecimals", 1e19f, 2, "9999999981000000000.00"},
                    FormatCase{"WidestFixedThreeDecimals", 1e18f, 3, "999999984300000000.000"},
                    FormatCase{"SignMakesItTooWide", -1e19f, 2, "-9.999999981e+18"},
                    FormatCase{"TooWideThreeDecimals", -1e18f, 3, "-9.999999843e+17"},
                    FormatCase{"TwentyDigits", 1e20f, 2, "1.000000020e+20"},
                    FormatCase{"LargestFloat", Largest, 2, "3.402823466e+38"},
                    FormatCase{"LargestNegativeFloat", -Largest, 3, "-3.402823466e+38"},
                    FormatCase{"ManyDecimalsOfASmallValue", 1e-5f, 22, "9.999999747e-06"},
                    FormatCase{"NegativeDecimalCount", 2.5f, -3, "3"},
                    FormatCase{"HugeDecimalCount", 1.5f, std::numeric_limits<std::int32_t>::max(),
                               "1.500000000e+00"}),
    ByName());

}  // namespace
