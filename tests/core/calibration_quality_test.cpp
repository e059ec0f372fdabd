#include "core/calibration_quality.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint8_t Ph = 0, Redox = 1, Chlorine = 2;

// The slope that is `percent` of the Nernst slope.
float SlopeOf(double percent) {
    return static_cast<float>(-59.16 * percent / 100.0);
}

// A result as the computation gives it, its range check included.
CalibrationResult Result(float offset, float slope) {
    CalibrationState state;
    state.SetProbeType(Ph);
    // Two points on the line offset + slope * (pH - 7).
    state.StartPoint(1, 7.0f, true);
    for (int i = 0; i < CalibrationState::SamplesPerPoint; ++i) state.AddSample(offset);
    state.StartPoint(2, 8.0f, true);
    for (int i = 0; i < CalibrationState::SamplesPerPoint; ++i) state.AddSample(offset + slope);
    return state.ComputeCalibration();
}

struct BandCase {
    const char* name;
    double percent;
    float offset;
    QualityBand band;
};

class QualityBands : public testing::TestWithParam<BandCase> {};

TEST_P(QualityBands, GradeAtTheEdges) {
    const BandCase& row = GetParam();
    const CalibrationResult result = Result(row.offset, SlopeOf(row.percent));
    EXPECT_EQ(GradePh(result), row.band) << ResultText(result, Ph);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, QualityBands,
    testing::Values(BandCase{"Nernst", 100.0, 0.0f, QualityBand::Good},
                    BandCase{"GoodLowEdge95", 95.0, 0.0f, QualityBand::Good},
                    BandCase{"Below95", 94.9, 0.0f, QualityBand::Acceptable},
                    BandCase{"GoodHighEdge102", 102.0, 0.0f, QualityBand::Good},
                    BandCase{"Above102", 102.1, 0.0f, QualityBand::Acceptable},
                    BandCase{"GoodOffsetEdge15", 98.0, 15.0f, QualityBand::Good},
                    BandCase{"GoodOffsetEdgeNegative", 98.0, -15.0f, QualityBand::Good},
                    BandCase{"OffsetAbove15", 98.0, 15.1f, QualityBand::Acceptable},
                    BandCase{"AcceptableLowEdge90", 90.0, 0.0f, QualityBand::Acceptable},
                    BandCase{"Below90IsWorn", 89.9, 0.0f, QualityBand::Worn},
                    BandCase{"AcceptableHighEdge105", 105.0, 0.0f, QualityBand::Acceptable},
                    BandCase{"Above105IsOutOfRange", 105.1, 0.0f, QualityBand::OutOfRange},
                    BandCase{"AcceptableOffsetEdge25", 98.0, 25.0f, QualityBand::Acceptable},
                    BandCase{"AcceptableOffsetEdgeNegative", 98.0, -25.0f, QualityBand::Acceptable},
                    BandCase{"OffsetAbove25FailsTheRangeCheck", 98.0, 25.1f, QualityBand::OutOfRange},
                    BandCase{"WornJustInsideTheRangeCheck", 85.0, 10.0f, QualityBand::Worn},
                    BandCase{"FlatterThanMinus50FailsTheRangeCheck", 84.0, 0.0f, QualityBand::OutOfRange},
                    BandCase{"PositiveSlope", -100.0, 0.0f, QualityBand::OutOfRange}),
    ByName{});

TEST(QualityBands, TheRangeCheckDecidesWhatItFlags) {
    CalibrationResult result{0.0f, -59.16f, true};
    EXPECT_EQ(GradePh(result), QualityBand::OutOfRange);
    result.outOfRange = false;
    EXPECT_EQ(GradePh(result), QualityBand::Good);
}

TEST(QualityBands, Words) {
    EXPECT_STREQ(BandText(QualityBand::Good), "good");
    EXPECT_STREQ(BandText(QualityBand::Acceptable), "acceptable");
    EXPECT_STREQ(BandText(QualityBand::Worn), "worn: clean or replace soon");
    EXPECT_STREQ(BandText(QualityBand::OutOfRange), "outside the expected range");
}

TEST(SlopePercent, OfTheNernstSlope) {
    EXPECT_DOUBLE_EQ(SlopePercent(-59.16f), static_cast<double>(-59.16f) / -59.16 * 100.0);
    EXPECT_NEAR(SlopePercent(-57.0f), 96.349, 0.001);
    EXPECT_NEAR(SlopePercent(59.16f), -100.0, 0.001);
}

struct TextCase {
    const char* name;
    std::uint8_t probe;
    CalibrationResult result;
    const char* text;
    const char* quality;
};

class ResultTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ResultTexts, WhatOkWrites) {
    const TextCase& row = GetParam();
    EXPECT_EQ(ResultText(row.result, row.probe), row.text);
    EXPECT_EQ(QualityText(row.result, row.probe), row.quality);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResultTexts,
    testing::Values(
        TextCase{"TwoPointPh", Ph, {0.0f, -57.0f, false},
                 "Slope -57.00 mV/pH (96.3 %), offset 0.0 mV (zero point pH 7.00)", "Quality: good"},
        TextCase{"PhWithOffset", Ph, {-11.8f, -59.16f, false},
                 "Slope -59.16 mV/pH (100.0 %), offset -11.8 mV (zero point pH 6.80)", "Quality: good"},
        TextCase{"NegativeZeroOffset", Ph, {-0.0f, -58.0f, false},
                 "Slope -58.00 mV/pH (98.0 %), offset 0.0 mV (zero point pH 7.00)", "Quality: good"},
        TextCase{"OutOfRangePh", Ph, {0.0f, -49.0f, true},
                 "Slope -49.00 mV/pH (82.8 %), offset 0.0 mV (zero point pH 7.00)",
                 "Quality: outside the expected range"},
        TextCase{"FlatPhHasNoZeroPoint", Ph, {5.0f, 0.0f, true},
                 "Slope 0.00 mV/pH (0.0 %), offset 5.0 mV (no zero point)", "Quality: outside the expected range"},
        TextCase{"Redox", Redox, {12.0f, 1.0f, false}, "Slope 1.000, offset 12.0 mV", ""},
        TextCase{"Chlorine", Chlorine, {-3.27f, 25.125f, false}, "Slope 25.125, offset -3.3 mV", ""}),
    ByName{});

}  // namespace
