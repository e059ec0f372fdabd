#include "core/point_stability.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr std::uint8_t Ph = 0, Redox = 1, Chlorine = 2, Oxygen = 3;
constexpr double Period = 0.3;  // s between readings
constexpr int Points = 64;      // a multiple of 4: the noise pattern below is orthogonal to a line

// +s, -s, -s, +s repeated: no slope of its own, residuals of exactly s.
double Pattern(int i, double sigma) {
    const int phase = i % 4;
    return phase == 0 || phase == 3 ? sigma : -sigma;
}

// The residual standard deviation of the pattern over Points samples.
double PatternNoise(double sigma) {
    return sigma * std::sqrt(static_cast<double>(Points) / (Points - 2));
}

struct StabilityCase {
    const char* name;
    std::uint8_t probe;
    double start;          // mV
    double ramp;           // mV per minute
    double sigma;          // amplitude of the noise pattern
    double drift;          // expected, mV per minute
    double noise;          // expected, mV
    bool stable;
    double timeZero = 0.0; // seconds of the first sample
};

class PointStability : public testing::TestWithParam<StabilityCase> {};

TEST_P(PointStability, DriftNoiseAndVerdict) {
    const StabilityCase& row = GetParam();
    PointSeries series;
    for (int i = 0; i < Points; ++i) {
        const double seconds = row.timeZero + i * Period;
        series.Add(seconds, row.start + row.ramp * (i * Period) / 60.0 + Pattern(i, row.sigma));
    }
    const std::optional<Stability> stability = JudgeStability(series.Samples(), row.probe);
    ASSERT_TRUE(stability.has_value());
    EXPECT_NEAR(stability->driftPerMinute, row.drift, 1e-6);
    EXPECT_NEAR(stability->noise, row.noise, 1e-6);
    EXPECT_EQ(stability->stable, row.stable);
}

INSTANTIATE_TEST_SUITE_P(
    Series, PointStability,
    testing::Values(
        StabilityCase{"ConstantIsStable", Ph, 171.0, 0.0, 0.0, 0.0, 0.0, true},
        StabilityCase{"RampOf2MvPerMinuteIsUnstable", Ph, 171.0, 2.0, 0.0, 2.0, 0.0, false},
        StabilityCase{"FallingRampCountsByMagnitude", Redox, 300.0, -2.0, 0.0, -2.0, 0.0, false},
        StabilityCase{"RampJustUnderTheLimit", Ph, 0.0, 0.9, 0.0, 0.9, 0.0, true},
        StabilityCase{"RampJustOverTheLimit", Ph, 0.0, 1.1, 0.0, 1.1, 0.0, false},
        StabilityCase{"NoiseOfKnownSigmaUnderTheLimit", Ph, 50.0, 0.0, 0.25, 0.0, PatternNoise(0.25), true},
        StabilityCase{"NoiseOfKnownSigmaOverTheLimit", Redox, 50.0, 0.0, 0.35, 0.0, PatternNoise(0.35), false},
        StabilityCase{"RampAndNoiseApart", Ph, -20.0, 2.0, 0.5, 2.0, PatternNoise(0.5), false},
        StabilityCase{"TimesFarFromZero", Ph, 171.0, 0.5, 0.1, 0.5, PatternNoise(0.1), true, 4.0e6},
        // Chlorine and Oxygen: 1 % of the mean voltage per minute.
        StabilityCase{"ChlorineRelativeDriftUnder1Percent", Chlorine, 200.0, 1.5, 0.0, 1.5, 0.0, true},
        StabilityCase{"ChlorineRelativeDriftOver1Percent", Chlorine, 200.0, 3.0, 0.0, 3.0, 0.0, false},
        StabilityCase{"OxygenNoiseIsShownNotJudged", Oxygen, 500.0, 0.0, 1.0, 0.0, PatternNoise(1.0), true},
        StabilityCase{"OxygenAtZeroVoltsTakesNoDrift", Oxygen, 0.0, 0.5, 0.0, 0.5, 0.0, false}),
    ByName{});

TEST(PointStabilityEdges, TooFewSamplesOrNoTimeSpanGiveNothing) {
    EXPECT_FALSE(JudgeStability({}, Ph).has_value());
    EXPECT_FALSE(JudgeStability({{1.0, 5.0}}, Ph).has_value());
    EXPECT_FALSE(JudgeStability({{1.0, 5.0}, {1.0, 6.0}, {1.0, 7.0}}, Ph).has_value());
    const std::optional<Stability> two = JudgeStability({{0.0, 5.0}, {30.0, 6.0}}, Ph);
    ASSERT_TRUE(two.has_value());
    EXPECT_DOUBLE_EQ(two->driftPerMinute, 2.0);
    EXPECT_DOUBLE_EQ(two->noise, 0.0);
    EXPECT_DOUBLE_EQ(two->mean, 5.5);
}

TEST(PointStabilityEdges, ReadingsAtUnevenTimesKeepTheirTimes) {
    // A lost reading leaves a gap: the drift is per minute of time, not per sample.
    const std::vector<TimedSample> samples{{0.0, 10.0}, {0.3, 10.01}, {1.5, 10.05}, {1.8, 10.06}};
    const std::optional<Stability> stability = JudgeStability(samples, Ph);
    ASSERT_TRUE(stability.has_value());
    EXPECT_NEAR(stability->driftPerMinute, 2.0, 1e-9);
}

TEST(PointStabilityText, ShowsDriftNoiseAndVerdict) {
    EXPECT_EQ(StabilityText({0.123, 0.046, 171.0, true}), "Drift 0.12 mV/min, noise 0.05 mV, stable");
    EXPECT_EQ(StabilityText({-2.0, 0.0, 171.0, false}), "Drift -2.00 mV/min, noise 0.00 mV, unstable");
    EXPECT_EQ(StabilityText({-0.001, 0.0, 171.0, true}), "Drift 0.00 mV/min, noise 0.00 mV, stable") << "no -0.00";
}

}  // namespace
