#include "core/real_reading.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

// The same float, NaN matching NaN and the sign of zero counting.
bool SameFloat(float actual, float expected) {
    if (std::isnan(expected)) return std::isnan(actual);
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}

struct ReadCase {
    const char* name;
    const char* text;
    float getReal;  // what GetReal reads
    bool readValid;  // what ReadReal returns
    float readReal;  // and stores
};

void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }

class ReadingARealTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingARealTest, GetRealAndReadReal) {
    const ReadCase& row = GetParam();
    EXPECT_PRED2(SameFloat, GetRealFromText(row.text), row.getReal);
    float stored = -99.0f;
    EXPECT_EQ(ReadRealFromText(row.text, stored), row.readValid);
    EXPECT_PRED2(SameFloat, stored, row.readReal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingARealTest,
    testing::Values(ReadCase{"LeadingSpaceAndComma", " 12,5", 12.5f, true, 12.5f},
                    ReadCase{"TrailingSpace", "12.5 ", 0.0f, false, 0.0f},
                    ReadCase{"Empty", "", 0.0f, false, 0.0f},
                    ReadCase{"SpacesOnly", "   ", 0.0f, false, 0.0f},
                    ReadCase{"SignOnly", "  -", 0.0f, false, 0.0f},
                    ReadCase{"Exponent", "1e2", 100.0f, true, 100.0f},
                    ReadCase{"SignedExponent", "+1.5E-1", 0.15f, true, 0.15f},
                    ReadCase{"ExponentWithoutDigits", "1e", 0.0f, false, 0.0f},
                    ReadCase{"NoIntegerPart", "-.5", -0.5f, true, -0.5f},
                    ReadCase{"NoFraction", "7.", 7.0f, true, 7.0f},
                    ReadCase{"LonePoint", ".", 0.0f, true, 0.0f},
                    ReadCase{"NegativeZero", "-0", -0.0f, true, -0.0f},
                    ReadCase{"TwoPointsAfterTheComma", "1,000.5", 0.0f, false, 0.0f},
                    // The comma is a decimal mark, never a thousands separator.
                    ReadCase{"DecimalComma", "2,5", 2.5f, true, 2.5f},
                    ReadCase{"CommaBeforeThreeDigits", "1,000", 1.0f, true, 1.0f},
                    ReadCase{"PointAsThousandsBeforeTheComma", "1.000,5", 0.0f, false, 0.0f},
                    ReadCase{"TwoCommas", "1,000,5", 0.0f, false, 0.0f},
                    ReadCase{"Letter", "x", 0.0f, false, 0.0f},
                    ReadCase{"SpaceAfterTheSign", "- 1", 0.0f, false, 0.0f},
                    ReadCase{"Integer", "7", 7.0f, true, 7.0f},
                    ReadCase{"NearestFloat", "0.1", 0.1f, true, 0.1f},
                    ReadCase{"ThirtyCharacters", "12345678901234567890123xxxxxxx", 12345678901234567890123.0f, true,
                             123456789012345.0f},
                    ReadCase{"InfLowerCase", "inf", Infinity, true, Infinity},
                    ReadCase{"InfSigned", "-Inf", -Infinity, true, -Infinity},
                    ReadCase{"OnlyTheWordInf", "infinity", 0.0f, false, 0.0f},
                    ReadCase{"NanUpperCase", "NAN", NotANumber, true, NotANumber},
                    ReadCase{"LargestFloat", "3.4028235e38", std::numeric_limits<float>::max(), true,
                             std::numeric_limits<float>::max()},
                    ReadCase{"JustBeyondTheLargest", "3.4028236e38", 0.0f, false, 0.0f},
                    ReadCase{"BeyondFloatRange", "1e39", 0.0f, false, 0.0f},
                    ReadCase{"BeyondFloatRangeNegative", "-1e39", 0.0f, false, 0.0f},
                    ReadCase{"SmallerThanTheSmallest", "1e-50", 0.0f, true, 0.0f},
                    ReadCase{"SmallerThanTheSmallestNegative", "-1e-50", -0.0f, true, -0.0f}),
    ByName());

// What a Write button writes for a field's text: nothing for a text that
// is no number, 0 for an empty one, the first 23 characters of a longer one.
TEST(RealToWrite, TakesTheFieldsTextAsWriteDoes) {
    const struct {
        const char* text;
        std::optional<float> written;
    } rows[] = {
        {"", 0.0f},
        {"1.5", 1.5f},
        {"-58,25", -58.25f},
        {"1.5x", std::nullopt},
        {"-", std::nullopt},
        {"1e39", std::nullopt},
        {"12345678901234567890123xxxxxxx", 12345678901234567890123.0f},
    };
    for (const auto& row : rows) EXPECT_EQ(RealToWrite(row.text), row.written) << row.text;
}

}  // namespace
