// The demonstration transmitter's pH probe as the calibration assistant
// judges it: settling, noise and drift by core's stability rules, a
// standard other than the buffer by its hint. Sampled as the assistant
// samples (66 readings, 300 ms apart) on a clock the test sets.
#include "core/point_stability.h"
#include "core/standard_hint.h"
#include "demo/demo_settings.h"
#include "link/transmitter_commands.h"
#include "sim/ph_probe.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using sim::Clock;
using sim::ProbeMedium;
using namespace std::chrono_literals;

constexpr int SamplesPerPoint = 66;
constexpr auto SamplingPeriod = 300ms;
// Any fixed time: the probe knows only the times it is given.
const Clock::time_point Origin = Clock::time_point{} + 1000h;

// The transmitter's calibration as the demo starts with it (its model's
// defaults), which the hint compares with.
DeviceCalibration DemoCalibration() {
    const sim::TransmitterValues values = DefaultDemoSettings().values;
    return {true, values.offset, values.slope, 0x20240315u};
}

std::chrono::milliseconds Seconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

struct Point {
    Stability stability;
    StandardHint hint;
};

// A point sampled from `from` on, judged as the assistant judges it.
Point Sample(sim::PhProbe& probe, Clock::time_point from, double standard) {
    std::vector<TimedSample> samples;
    for (int index = 0; index < SamplesPerPoint; ++index) {
        const Clock::time_point at = from + SamplingPeriod * index;
        samples.push_back({std::chrono::duration<double>(at - Origin).count(),
                           static_cast<double>(probe.Voltage(at))});
    }
    const std::optional<Stability> stability = JudgeStability(samples, ProbePh);
    EXPECT_TRUE(stability.has_value());
    return {stability.value_or(Stability{}), CheckStandard(DemoCalibration(), standard, stability->mean)};
}

struct ProbeCase {
    const char* name;
    ProbeMedium start;
    std::optional<ProbeMedium> movedInto;  // at 60 s
    double sampledFrom;                    // seconds
    double standard;
    bool stable;
    // Not judged while the mean is still on its way.
    std::optional<StandardHint::Kind> hint;
    double hintBuffer;
};

class DemoProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(DemoProbe, IsJudgedAsOnASite) {
    const ProbeCase& row = GetParam();
    sim::PhProbe probe(DefaultDemoSettings().probe, row.start, Origin);
    if (row.movedInto) probe.PutInto(*row.movedInto, Origin + 60s);
    const Point point = Sample(probe, Origin + Seconds(row.sampledFrom), row.standard);
    EXPECT_EQ(point.stability.stable, row.stable) << StabilityText(point.stability);
    if (row.hint) {
        EXPECT_EQ(point.hint.kind, *row.hint) << HintText(point.hint, row.standard) << ", mean " << point.stability.mean;
    }
    if (row.hint == StandardHint::Kind::FitsBuffer) {
        EXPECT_EQ(point.hint.buffer, row.hintBuffer);
    }
    if (row.stable) {
        // The probe's own noise, not a still line's.
        EXPECT_GT(point.stability.noise, 0.04) << StabilityText(point.stability);
        EXPECT_LT(point.stability.noise, 0.15) << StabilityText(point.stability);
    }
}

constexpr auto None = StandardHint::Kind::None;
constexpr auto FitsBuffer = StandardHint::Kind::FitsBuffer;
constexpr auto FitsNone = StandardHint::Kind::FitsNone;

INSTANTIATE_TEST_SUITE_P(
    Points, DemoProbe,
    testing::Values(
        ProbeCase{"SettledInItsBuffer", ProbeMedium::Buffer700, std::nullopt, 60.0, 7.00, true, None, 0.0},
        ProbeCase{"SampledRightAfterTheChange", ProbeMedium::Buffer700, ProbeMedium::Buffer401, 60.3, 4.01, false,
                  std::nullopt, 0.0},
        ProbeCase{"SampledWhileItSettles", ProbeMedium::Buffer700, ProbeMedium::Buffer1001, 66.0, 10.01, false,
                  std::nullopt, 0.0},
        ProbeCase{"SettledHalfAMinuteAfterTheChange", ProbeMedium::Buffer700, ProbeMedium::Buffer401, 90.0, 4.01, true,
                  None, 0.0},
        ProbeCase{"InAcidButTheStandardIsNeutral", ProbeMedium::Buffer401, std::nullopt, 60.0, 7.00, true, FitsBuffer,
                  4.01},
        ProbeCase{"InAlkaliButTheStandardIsNeutral", ProbeMedium::Buffer1001, std::nullopt, 60.0, 7.00, true,
                  FitsBuffer, 10.01},
        ProbeCase{"NeutralButTheStandardIsAcid", ProbeMedium::Buffer700, std::nullopt, 60.0, 4.01, true, FitsBuffer,
                  7.00},
        ProbeCase{"InAir", ProbeMedium::Buffer700, ProbeMedium::Air, 120.0, 7.00, false, FitsNone, 0.0},
        ProbeCase{"LongInAir", ProbeMedium::Buffer700, ProbeMedium::Air, 1800.0, 4.01, false, FitsNone, 0.0},
        ProbeCase{"BackFromAirAndSettled", ProbeMedium::Air, ProbeMedium::Buffer700, 100.0, 7.00, true, None, 0.0},
        ProbeCase{"HoursInTheSameBuffer", ProbeMedium::Buffer401, std::nullopt, 4.0 * 3600.0, 4.01, true, None, 0.0}),
    ByName());

// The mean of a point's readings from `from` on.
double MeanFrom(sim::PhProbe& probe, Clock::time_point from) {
    double sum = 0.0;
    for (int index = 0; index < SamplesPerPoint; ++index) sum += static_cast<double>(probe.Voltage(from + SamplingPeriod * index));
    return sum / SamplesPerPoint;
}

// The slow drift: a few tenths of a mV a minute at first, then less, a few
// mV in all, so that hours in a buffer still fit it.
TEST(DemoProbe, DriftsSlowlyAndBoundedInABuffer) {
    const sim::PhProbeSettings settings = DefaultDemoSettings().probe;
    sim::PhProbe probe(settings, ProbeMedium::Buffer700, Origin);
    const double first = MeanFrom(probe, Origin);
    const double halfAnHour = MeanFrom(probe, Origin + 30min);
    const double hours = MeanFrom(probe, Origin + 5h);
    EXPECT_NEAR(halfAnHour - first, static_cast<double>(settings.driftMillivolts) * (1.0 - std::exp(-2.0)), 0.1);
    EXPECT_NEAR(hours - first, static_cast<double>(settings.driftMillivolts), 0.1);
}

// The settling curve: first order from the old buffer's voltage to the new one's.
TEST(DemoProbe, SettlesFirstOrderAfterAChange) {
    sim::PhProbeSettings settings = DefaultDemoSettings().probe;
    settings.noiseMillivolts = 0.0f;
    settings.driftMillivolts = 0.0f;
    sim::PhProbe probe(settings, ProbeMedium::Buffer700, Origin);
    const double from = static_cast<double>(settings.zeroMillivolts);
    const double to = from + static_cast<double>(settings.slope) * (4.01 - 7.0);
    probe.PutInto(ProbeMedium::Buffer401, Origin + 10s);
    for (const double after : {0.0, 1.0, 3.0, 9.0, 30.0}) {
        const double expected = to + (from - to) * std::exp(-after / settings.settlingSeconds);
        EXPECT_NEAR(static_cast<double>(probe.Voltage(Origin + 10s + Seconds(after))), expected, 0.01) << after << " s";
    }
}

// Still, for pictures that come out the same: each medium's voltage at
// once and ever after, whatever the times of the readings.
TEST(DemoProbe, StillReadsEachMediumsVoltageAtOnceAndAlways) {
    const sim::PhProbeSettings settings = StillDemoSettings().probe;
    sim::PhProbe probe(settings, ProbeMedium::Buffer700, Origin);
    const double zero = static_cast<double>(settings.zeroMillivolts);
    const double acid = zero + static_cast<double>(settings.slope) * (4.01 - 7.0);
    EXPECT_EQ(static_cast<double>(probe.Voltage(Origin)), static_cast<double>(static_cast<float>(zero)));
    EXPECT_EQ(static_cast<double>(probe.Voltage(Origin + 5h)), static_cast<double>(static_cast<float>(zero)));
    probe.PutInto(ProbeMedium::Buffer401, Origin + 5h);
    for (const auto after : {0ms, 1ms, 300ms, 30000ms}) {
        EXPECT_EQ(static_cast<double>(probe.Voltage(Origin + 5h + after)), static_cast<double>(static_cast<float>(acid)))
            << after.count() << " ms";
    }
    probe.PutInto(ProbeMedium::Air, Origin + 6h);
    EXPECT_EQ(probe.Voltage(Origin + 6h + 7s), settings.airMillivolts);
    EXPECT_EQ(probe.Voltage(Origin + 7h), settings.airMillivolts);
}

TEST(DemoProbe, TheSameSeedGivesTheSameReadingsAnotherSeedOthers) {
    const auto readings = [](std::uint32_t seed) {
        sim::PhProbeSettings settings = DefaultDemoSettings().probe;
        settings.seed = seed;
        sim::PhProbe probe(settings, ProbeMedium::Buffer700, Origin);
        probe.PutInto(ProbeMedium::Air, Origin + 1s);
        std::vector<float> voltages;
        for (int index = 0; index < 20; ++index) voltages.push_back(probe.Voltage(Origin + 2s + SamplingPeriod * index));
        return voltages;
    };
    EXPECT_EQ(readings(7), readings(7));
    EXPECT_NE(readings(7), readings(8));
}

}  // namespace
