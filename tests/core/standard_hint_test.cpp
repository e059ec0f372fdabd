/*
 * Checks the hint that compares a calibration point's mean voltage with the voltages the device's
 * own calibration predicts for pH buffers. CheckStandard takes the calibration, the chosen normal
 * and the mean, and HintText turns its result into the sentence shown, empty for no hint. Separate
 * tests pin what the hints rest on: which calibrations are usable and the voltage formula. The
 * last table covers the rule for two points that lie too close in pH.
 */
#include "core/standard_hint.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Any row with a zero in this place counts as not calibrated and gets no hint.
constexpr std::uint32_t Dated = 0x20240315;
constexpr DeviceCalibration Nernst{true, 0.0f, -59.16f, Dated};

// The voltage of a pH standard by the device's calibration.
double At(const DeviceCalibration& device, double normal) {
    // Rows built with this move along with ExpectedVoltage, so they would not show a mistake in
    // the formula; the fixed numbers in ExpectedVoltageFromOffsetAndSlope do.
    return ExpectedVoltage(device, normal);
}

using Kind = StandardHint::Kind;

struct HintCase {
    const char* name;
    DeviceCalibration device;
    double normal;
    double mean;
    Kind kind;
    double buffer;
    const char* text;
};

class StandardHints : public testing::TestWithParam<HintCase> {};

TEST_P(StandardHints, MatchTheMeanAgainstTheBuffers) {
    const HintCase& row = GetParam();
    const StandardHint hint = CheckStandard(row.device, row.normal, row.mean);
    EXPECT_EQ(hint.kind, row.kind);
    // The other kinds name no buffer, and the 0 in their rows is only a filler.
    if (row.kind == Kind::FitsBuffer) {
        EXPECT_DOUBLE_EQ(hint.buffer, row.buffer);
    }
    EXPECT_EQ(HintText(hint, row.normal), row.text);
}

const DeviceCalibration Shifted{true, -12.0f, -57.5f, Dated};

// A mean within 30 mV of its own normal gives no hint, even when another buffer fits better: pH
// 6.86 lies 8.3 mV from pH 7. Otherwise the nearest buffer wins: 18.3 mV is 10 mV from pH 6.86 but
// 18.3 mV from pH 7.00. The out-of-range rows use 400 mV, far from the expected voltage of 4.01,
// so a missing hint there shows that the calibration was refused.
INSTANTIATE_TEST_SUITE_P(
    Points, StandardHints,
    testing::Values(
        HintCase{"FitsItsNormal", Nernst, 4.01, At(Nernst, 4.01), Kind::None, 0, ""},
        HintCase{"A401PointMeasuredAtTheVoltageOf1001", Nernst, 4.01, At(Nernst, 10.01), Kind::FitsBuffer, 10.01,
                 "Fits pH 10.01, not 4.01: check the buffer"},
        HintCase{"Swapped7And4", Nernst, 7.0, At(Nernst, 4.01) + 3.0, Kind::FitsBuffer, 4.01,
                 "Fits pH 4.01, not 7.00: check the buffer"},
        HintCase{"FitsNoBuffer", Nernst, 4.01, 420.0, Kind::FitsNone, 0,
                 "Fits no common buffer: check the buffer and the probe"},
        HintCase{"WithinThe30MvOfItsNormal", Nernst, 4.01, At(Nernst, 4.01) + 29.9, Kind::None, 0, ""},
        HintCase{"Beyond30MvAndNearNoBuffer", Nernst, 4.01, At(Nernst, 4.01) + 30.5, Kind::FitsNone, 0,
                 "Fits no common buffer: check the buffer and the probe"},
        HintCase{"686IsNear7", Nernst, 7.0, At(Nernst, 6.86), Kind::None, 0, ""},
        HintCase{"NearestOfTwoWithin30Mv", Nernst, 4.01, At(Nernst, 6.86) + 10.0, Kind::FitsBuffer, 6.86,
                 "Fits pH 6.86, not 4.01: check the buffer"},
        HintCase{"ByTheDevicesOwnCalibration", Shifted, 9.18, At(Shifted, 12.45) + 5.0, Kind::FitsBuffer, 12.45,
                 "Fits pH 12.45, not 9.18: check the buffer"},
        // No hint without a calibration to expect voltages by.
        HintCase{"NoCalibration", {true, 0.0f, -59.16f, 0}, 4.01, At(Nernst, 10.01), Kind::None, 0, ""},
        HintCase{"CalibrationNotRead", {false, 0.0f, -59.16f, Dated}, 4.01, At(Nernst, 10.01), Kind::None, 0, ""},
        HintCase{"DeviceOffsetOutOfRange", {true, 30.0f, -59.16f, Dated}, 4.01, 400.0, Kind::None, 0, ""},
        HintCase{"DeviceSlopeOutOfRange", {true, 0.0f, -45.0f, Dated}, 4.01, 400.0, Kind::None, 0, ""}),
    ByName{});

// The offset may be up to 25 mV either way, limits included. A slope of -50 passes and -49.9 is
// too flat; a positive slope fails whatever its size.
TEST(StandardHints, TheDevicesCalibrationMustPassTheRangeCheck) {
    EXPECT_TRUE(UsableForHints({true, 25.0f, -50.0f, Dated})) << "the limits themselves pass";
    EXPECT_FALSE(UsableForHints({true, 25.5f, -59.16f, Dated}));
    EXPECT_FALSE(UsableForHints({true, -25.5f, -59.16f, Dated}));
    EXPECT_FALSE(UsableForHints({true, 0.0f, -49.9f, Dated}));
    EXPECT_FALSE(UsableForHints({true, 0.0f, 59.16f, Dated}));
}

TEST(StandardHints, ExpectedVoltageFromOffsetAndSlope) {
    EXPECT_DOUBLE_EQ(ExpectedVoltage({true, -12.0f, -57.5f, Dated}, 7.0), -12.0);
    // The voltage is offset + slope * (pH - 7), here -12 + 172.5 = 160.5 mV. Both -12 and -57.5
    // are exact as floats, so the strict comparison in double holds; -59.16f would not be.
    EXPECT_DOUBLE_EQ(ExpectedVoltage({true, -12.0f, -57.5f, Dated}, 4.0), -12.0 + 57.5 * 3.0);
}

struct SpacingCase {
    const char* name;
    double normal1, normal2;
    bool tooClose;
};

class PointSpacing : public testing::TestWithParam<SpacingCase> {};

TEST_P(PointSpacing, CloserThan2Ph) {
    EXPECT_EQ(PointsTooClose(GetParam().normal1, GetParam().normal2), GetParam().tooClose);
}

// The difference counts without its sign, and exactly 2 pH is still far enough. 4.0 and 6.0 are
// exact in binary, so that row really tests the limit.
INSTANTIATE_TEST_SUITE_P(Pairs, PointSpacing,
                         testing::Values(SpacingCase{"FourAndSeven", 4.01, 7.0, false},
                                         SpacingCase{"ExactlyTwoApart", 4.0, 6.0, false},
                                         SpacingCase{"JustUnderTwo", 4.0, 5.99, true},
                                         SpacingCase{"EitherOrder", 7.0, 6.86, true},
                                         SpacingCase{"Equal", 7.0, 7.0, true}),
                         ByName{});

}  // namespace
