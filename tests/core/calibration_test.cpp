#include "core/calibration.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::uint8_t Ph = 0, Redox = 1, Chlorine = 2, Oxygen = 3;
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Starts a point and feeds it a full set of equal readings.
void TakePoint(CalibrationState& state, std::int32_t index, float normal, float voltage) {
    ASSERT_EQ(state.StartPoint(index, normal, true), StartOutcome::Started);
    for (std::int32_t i = 0; i < CalibrationState::SamplesPerPoint; ++i) state.AddSample(voltage);
    ASSERT_EQ(state.ActivePoint(), 0);
}

struct ComputeCase {
    const char* name;
    std::uint8_t probe;
    bool singlePoint;
    float n1, v1, n2, v2;
    bool valid;
    float slope, offset;
    bool outOfRange;
};

void PrintTo(const ComputeCase& row, std::ostream* os) { *os << row.name; }

class CalibrationCompute : public testing::TestWithParam<ComputeCase> {};

TEST_P(CalibrationCompute, ChecksAndComputes) {
    const ComputeCase& row = GetParam();
    CalibrationState state;
    state.SetProbeType(row.probe);
    state.SetSinglePoint(row.singlePoint);
    TakePoint(state, 1, row.n1, row.v1);
    if (!row.singlePoint) TakePoint(state, 2, row.n2, row.v2);
    ASSERT_EQ(state.PointsValid(), row.valid);
    if (!row.valid) return;
    const CalibrationResult result = state.ComputeCalibration();
    EXPECT_EQ(result.slope, row.slope);
    EXPECT_EQ(result.offset, row.offset);
    EXPECT_EQ(result.outOfRange, row.outOfRange);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationCompute,
    testing::Values(
        ComputeCase{"PhSingleAtSeven", Ph, true, 7, 3, 0, 0, true, -58, 3, false},
        ComputeCase{"PhSingleAtFour", Ph, true, 4, 180, 0, 0, true, -58, 6, false},
        ComputeCase{"PhSingleNormalZero", Ph, true, 0, 406, 0, 0, true, -58, 0, false},
        ComputeCase{"PhOffsetAtTheLimit", Ph, true, 7, 25, 0, 0, true, -58, 25, false},
        ComputeCase{"PhOffsetAtTheNegativeLimit", Ph, true, 7, -25, 0, 0, true, -58, -25, false},
        ComputeCase{"PhOffsetBeyondTheLimit", Ph, true, 7, 25.5f, 0, 0, true, -58, 25.5f, true},
        ComputeCase{"PhOffsetBeyondTheNegativeLimit", Ph, true, 7, -25.5f, 0, 0, true, -58, -25.5f, true},
        ComputeCase{"PhTwoPoint", Ph, false, 4, 171, 7, 0, true, -57, 0, false},
        ComputeCase{"PhSlopeAtTheLimit", Ph, false, 4, 150, 7, 0, true, -50, 0, false},
        ComputeCase{"PhSlopeTooFlat", Ph, false, 4, 147, 7, 0, true, -49, 0, true},
        ComputeCase{"PhTwoPointOffsetAtSeven", Ph, false, 4, 180, 10, -168, true, -58, 6, false},
        ComputeCase{"Redox", Redox, true, 220, 205, 0, 0, true, 1, -15, false},
        ComputeCase{"RedoxNormalZero", Redox, true, 0, 5, 0, 0, true, 1, 5, false},
        ComputeCase{"RedoxNegativeNormal", Redox, true, -100, -80, 0, 0, true, 1, 20, false},
        ComputeCase{"RedoxTwoPointUsesPointOne", Redox, false, 220, 205, 100, 50, true, 1, -15, false},
        ComputeCase{"OxygenSingle", Oxygen, true, 8, 72, 0, 0, true, 9, 0, false},
        ComputeCase{"ChlorineSingleNormalZero", Chlorine, true, 0, 10, 0, 0, false, 0, 0, false},
        ComputeCase{"ChlorineTwoPoint", Chlorine, false, 0.5f, 100, 2, 400, true, 200, 0, false},
        ComputeCase{"ChlorineNotCheckedForRange", Chlorine, false, 0, 100, 1, 190, true, 90, 100, false},
        ComputeCase{"UnknownTypeAsChlorine", 7, true, 8, 72, 0, 0, true, 9, 0, false},
        ComputeCase{"EqualNormals", Ph, false, 4, 171, 4, 0, false, 0, 0, false},
        ComputeCase{"EqualVoltagesAllowed", Oxygen, false, 1, 50, 2, 50, true, 0, 50, false},
        // A result that is no finite float is refused.
        ComputeCase{"ChlorineSlopeOverflows", Chlorine, true, 1e-38f, 100, 0, 0, false, 0, 0, false},
        ComputeCase{"PhSingleOffsetOverflows", Ph, true, 1e37f, 0, 0, 0, false, 0, 0, false},
        ComputeCase{"TwoPointOffsetOverflows", Oxygen, false, 3e38f, 3e38f, 1e38f, -3e38f, false, 0, 0, false},
        ComputeCase{"PhTwoPointSlopeOverflows", Ph, false, 0, -3e38f, 1e-30f, 3e38f, false, 0, 0, false},
        ComputeCase{"VoltageNotANumber", Oxygen, true, 8, NotANumber, 0, 0, false, 0, 0, false},
        ComputeCase{"VoltageInfinite", Redox, true, 8, Infinity, 0, 0, false, 0, 0, false}),
    ByName());

struct StartCase {
    const char* name;
    std::uint8_t probe;
    std::int32_t index;
    float normal;
    bool normalValid;
    StartOutcome outcome;
};

void PrintTo(const StartCase& row, std::ostream* os) { *os << row.name; }

class CalibrationStart : public testing::TestWithParam<StartCase> {};

// The point was done before: a start keeps that until its averaging ends,
// a refusal clears it. The normal is taken either way.
TEST_P(CalibrationStart, AcceptsOrRefusesTheNormal) {
    const StartCase& row = GetParam();
    CalibrationState state;
    state.SetProbeType(row.probe);
    TakePoint(state, row.index, 1.0f, 10.0f);
    EXPECT_EQ(state.StartPoint(row.index, row.normal, row.normalValid), row.outcome);
    const bool started = row.outcome == StartOutcome::Started;
    EXPECT_EQ(state.ActivePoint(), started ? row.index : 0);
    EXPECT_EQ(state.Point(row.index).done, started);
    const float kept = state.Point(row.index).normal;
    EXPECT_TRUE(std::isnan(row.normal) ? std::isnan(kept) : kept == row.normal) << kept;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationStart,
    testing::Values(StartCase{"PointOne", Ph, 1, 4, true, StartOutcome::Started},
                    StartCase{"PointTwo", Chlorine, 2, 2, true, StartOutcome::Started},
                    StartCase{"ZeroNormal", Oxygen, 2, 0, true, StartOutcome::Started},
                    StartCase{"InvalidText", Ph, 1, 0, false, StartOutcome::Refused},
                    StartCase{"NegativeForPh", Ph, 1, -1, true, StartOutcome::Refused},
                    StartCase{"NegativeForChlorine", Chlorine, 1, -0.5f, true, StartOutcome::Refused},
                    StartCase{"NegativeAtPointOneOfRedox", Redox, 1, -100, true, StartOutcome::Started},
                    StartCase{"NegativeAtPointTwoOfPh", Ph, 2, -100, true, StartOutcome::Refused},
                    StartCase{"NegativeAtPointTwoOfRedox", Redox, 2, -100, true, StartOutcome::Refused},
                    StartCase{"NegativeAtPointTwoOfChlorine", Chlorine, 2, -100, true, StartOutcome::Refused},
                    StartCase{"NegativeAtPointTwoOfOxygen", Oxygen, 2, -100, true, StartOutcome::Refused},
                    StartCase{"NotANumber", Ph, 1, NotANumber, true, StartOutcome::Refused},
                    StartCase{"NotANumberAtPointOneOfRedox", Redox, 1, NotANumber, true, StartOutcome::Refused},
                    StartCase{"InfiniteAtPointOneOfRedox", Redox, 1, -Infinity, true, StartOutcome::Refused},
                    StartCase{"Infinite", Oxygen, 2, Infinity, true, StartOutcome::Refused}),
    ByName());

TEST(CalibrationState, StartsWithNothingTaken) {
    CalibrationState state;
    EXPECT_EQ(state.ActivePoint(), 0);
    EXPECT_FALSE(state.Point(1).done);
    EXPECT_FALSE(state.Point(2).done);
    EXPECT_FALSE(state.PointsValid());
}

TEST(CalibrationState, SixtySixthSampleCompletesTheMean) {
    CalibrationState state;
    ASSERT_EQ(state.StartPoint(2, 4.0f, true), StartOutcome::Started);
    // Summed in single precision, the ones would be lost against 2^23.
    for (std::int32_t i = 1; i < CalibrationState::SamplesPerPoint; ++i) {
        EXPECT_EQ(state.AddSample(i % 2 == 0 ? 1.0f : 8388608.0f), std::nullopt) << i;
    }
    EXPECT_EQ(state.SampleCount(), CalibrationState::SamplesPerPoint - 1);
    EXPECT_FALSE(state.Point(2).done);
    const std::optional<CompletedPoint> completed = state.AddSample(1.0f);
    ASSERT_TRUE(completed.has_value());
    EXPECT_EQ(completed->index, 2);
    EXPECT_EQ(completed->voltage, 4194304.5f);
    EXPECT_EQ(state.Point(2).voltage, 4194304.5f);
    EXPECT_TRUE(state.Point(2).done);
    EXPECT_EQ(state.ActivePoint(), 0);

    EXPECT_EQ(state.AddSample(99.0f), std::nullopt) << "no point is being sampled";
    EXPECT_EQ(state.Point(2).voltage, 4194304.5f);
}

TEST(CalibrationState, StartDuringSamplingChangesNothing) {
    CalibrationState state;
    ASSERT_EQ(state.StartPoint(1, 4.0f, true), StartOutcome::Started);
    for (int i = 0; i < 10; ++i) state.AddSample(5.0f);
    EXPECT_EQ(state.StartPoint(2, 9.0f, true), StartOutcome::Ignored);
    EXPECT_EQ(state.StartPoint(1, 6.0f, true), StartOutcome::Ignored);
    EXPECT_EQ(state.StartPoint(1, -1.0f, false), StartOutcome::Ignored);
    EXPECT_EQ(state.Point(1).normal, 4.0f);
    EXPECT_EQ(state.Point(2).normal, 0.0f);
    EXPECT_EQ(state.ActivePoint(), 1);
    EXPECT_EQ(state.SampleCount(), 10);
}

TEST(CalibrationState, RefusedPointTwoFailsTheCheck) {
    CalibrationState state;
    TakePoint(state, 1, 4.0f, 171.0f);
    TakePoint(state, 2, 7.0f, 0.0f);
    ASSERT_TRUE(state.PointsValid());
    EXPECT_EQ(state.StartPoint(2, -7.0f, true), StartOutcome::Refused);
    EXPECT_FALSE(state.PointsValid());
}

TEST(CalibrationState, TwoPointsNeedPointTwo) {
    CalibrationState state;
    TakePoint(state, 1, 4.0f, 171.0f);
    EXPECT_FALSE(state.PointsValid());
    state.SetSinglePoint(true);
    EXPECT_TRUE(state.PointsValid());
}

struct DateCase {
    const char* name;
    std::uint16_t year, month, day;
    std::uint32_t stamp;
};

void PrintTo(const DateCase& row, std::ostream* os) { *os << row.name; }

class CalibrationDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(CalibrationDateTest, PacksTheDateInBcd) {
    const DateCase& row = GetParam();
    EXPECT_EQ(CalibrationDate(row.year, row.month, row.day), row.stamp);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalibrationDateTest,
                         testing::Values(DateCase{"FifthOfMarch2024", 2024, 3, 5, 0x20240305u},
                                         DateCase{"EndOf1999", 1999, 12, 31, 0x19991231u},
                                         DateCase{"StartOf2000", 2000, 1, 1, 0x20000101u},
                                         DateCase{"Zero", 0, 0, 0, 0u}),
                         ByName());

}  // namespace
