// A calibration judged against the plant's rules: each criterion at its
// edges (a figure shown at the edge passes, as the quality bands do), the
// verdict's sentence, as found and as left, and a point's time to become
// stable as the assistant's judgements give it.
#include "core/calibration_verdict.h"
#include "core/point_stability.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The device's slope of a pH result of `percent` % of the Nernst slope.
float PhSlope(double percent) {
    return static_cast<float>(-percent * 59.16 / 100.0);
}

JudgedFigures::Point Judged(float normal, std::optional<double> seconds) {
    return {normal, true, seconds};
}

struct VerdictCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rules;  // set on the defaults
    JudgedFigures figures;
    const char* text;
    bool passes;
};

class Verdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, JudgeTheFigureAsShown) {
    const VerdictCase& row = GetParam();
    CalibrationPolicy policy = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(policy, row.rules).has_value());
    const Verdict verdict = JudgeFigures(RulesOf(policy, row.figures.probeType), row.figures);
    EXPECT_EQ(VerdictText(verdict, row.figures.probeType), row.text);
    EXPECT_EQ(verdict.Passes(), row.passes);
}

const std::vector<std::pair<std::string, std::string>> Plant = {{"ph.slope-min", "95"}, {"ph.slope-max", "102"}};

INSTANTIATE_TEST_SUITE_P(
    Edges, Verdicts,
    testing::Values(
        VerdictCase{"Passes", Plant, {0, 3.0f, PhSlope(98.0), {}},
                    "Passes the plant's limits (slope 95.0 to 102.0 %, offset within 25.0 mV)", true},
        VerdictCase{"SlopeShownAtTheLowEdge", Plant, {0, 0.0f, PhSlope(94.96), {}},
                    "Passes the plant's limits (slope 95.0 to 102.0 %, offset within 25.0 mV)", true},
        VerdictCase{"SlopeBelow", Plant, {0, 0.0f, PhSlope(94.94), {}}, "Fails: slope 94.9 % is below 95.0 %", false},
        VerdictCase{"SlopeShownAtTheHighEdge", Plant, {0, 0.0f, PhSlope(102.04), {}},
                    "Passes the plant's limits (slope 95.0 to 102.0 %, offset within 25.0 mV)", true},
        VerdictCase{"SlopeAbove", Plant, {0, 0.0f, PhSlope(102.06), {}}, "Fails: slope 102.1 % is above 102.0 %", false},
        VerdictCase{"OffsetShownAtTheEdge", Plant, {0, -25.04f, PhSlope(98.0), {}},
                    "Passes the plant's limits (slope 95.0 to 102.0 %, offset within 25.0 mV)", true},
        VerdictCase{"OffsetBeyond", Plant, {0, -25.06f, PhSlope(98.0), {}},
                    "Fails: offset -25.1 mV is more than 25.0 mV from 0", false},
        VerdictCase{"EachFailureNamed", Plant, {0, 27.3f, PhSlope(93.1), {}},
                    "Fails: slope 93.1 % is below 95.0 %; offset 27.3 mV is more than 25.0 mV from 0", false},
        VerdictCase{"ALowLimitAlone", {{"ph.slope-max", "none"}}, {0, 0.0f, PhSlope(130.0), {}},
                    "Passes the plant's limits (slope at least 90.0 %, offset within 25.0 mV)", true},
        VerdictCase{"NotANumber", Plant, {0, 0.0f, std::nanf(""), {}}, "Fails: the slope is no number", false},
        VerdictCase{"RedoxWithoutLimits", {}, {1, 40.0f, 1.0f, {Judged(225.0f, 3.0)}},
                    "Passes: the plant sets no limits for this probe type (Redox)", true},
        VerdictCase{"RedoxOffsetRange", {{"redox.offset-min", "-20"}, {"redox.offset-max", "20"}},
                    {1, 20.04f, 1.0f, {Judged(225.0f, 3.0)}}, "Passes the plant's limits (offset -20.0 to 20.0 mV)", true},
        VerdictCase{"RedoxOffsetAbove", {{"redox.offset-max", "20"}}, {1, 20.06f, 1.0f, {Judged(225.0f, 3.0)}},
                    "Fails: offset 20.1 mV is above 20.0 mV", false},
        VerdictCase{"OxygenSlopeWithThreeDecimals", {{"oxygen.slope-min", "8.5"}},
                    {3, 0.0f, 8.4996f, {Judged(8.0f, 3.0)}}, "Passes the plant's limits (slope at least 8.500)", true},
        VerdictCase{"OxygenSlopeBelow", {{"oxygen.slope-min", "8.5"}}, {3, 0.0f, 8.4994f, {Judged(8.0f, 3.0)}},
                    "Fails: slope 8.499 is below 8.500", false},
        VerdictCase{"StableInTime", {{"ph.stable-seconds-max", "15"}},
                    {0, 0.0f, PhSlope(98.0), {Judged(7.0f, 15.04), Judged(4.01f, 2.0)}},
                    "Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV, each point stable within "
                    "15.0 s)",
                    true},
        VerdictCase{"StableTooLate", {{"ph.stable-seconds-max", "15"}},
                    {0, 0.0f, PhSlope(98.0), {Judged(7.0f, 15.06), Judged(4.01f, std::nullopt)}},
                    "Fails: point 1 took 15.1 s to become stable, longer than 15.0 s; point 2 did not become stable",
                    false},
        VerdictCase{"StabilityNotJudged", {{"ph.stable-seconds-max", "15"}},
                    {0, 0.0f, PhSlope(98.0), {{7.0f, false, std::nullopt}}},
                    "Fails: point 1's stability was not judged", false},
        VerdictCase{"StandardsUsed", {{"ph.standards", "4.01 7.00"}},
                    {0, 0.0f, PhSlope(98.0), {Judged(7.05f, 1.0), Judged(3.96f, 1.0)}},
                    "Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV, standards pH 4.01 and "
                    "pH 7.00 (within 0.05))",
                    true},
        VerdictCase{"AStandardOfAnotherValue", {{"ph.standards", "4.01 7.00"}},
                    {0, 0.0f, PhSlope(98.0), {Judged(7.0f, 1.0), Judged(9.21f, 1.0)}},
                    "Fails: point 2's standard pH 9.21 is none of the plant's; standard pH 4.01 was not used", false},
        VerdictCase{"OnePointOfTwoRequired", {{"ph.standards", "4.01 7.00"}},
                    {0, 0.0f, PhSlope(98.0), {Judged(7.0f, 1.0)}}, "Fails: standard pH 4.01 was not used", false},
        VerdictCase{"AsFoundHasNoPoints", {{"ph.standards", "4.01 7.00"}, {"ph.stable-seconds-max", "5"}},
                    {0, 0.0f, PhSlope(98.0), {}},
                    "Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV)", true}),
    ByName());

TEST(Verdicts, NameTheFailedLimitBeforeAFailingWrite) {
    CalibrationPolicy policy = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(policy, Plant).has_value());
    const Verdict verdict = JudgeFigures(RulesOf(policy, 0), {0, 0.0f, PhSlope(93.1), {}});
    EXPECT_EQ(FailingWriteQuestion(verdict),
              "The result fails the plant's limits: slope 93.1 % is below 95.0 %. Write it to the transmitter all the "
              "same?");
    EXPECT_EQ(LimitsText(RulesOf(policy, 0), 0), "slope 95.0 to 102.0 %, offset within 25.0 mV");
    EXPECT_EQ(LimitsText(RulesOf(policy, 2), 2), "no limits");
}

CalibrationRecord PhRecord() {
    CalibrationRecord record;
    record.probeType = 0;
    record.points[0] = {true, 7.0f, 3.0f, true, 0.1, 0.02, true, "", 4.5};
    record.points[1] = {true, 4.01f, 180.0f, true, 0.1, 0.02, true, "", 6.0};
    record.foundKnown = true;
    record.foundOffset = 30.0f;      // as found: out of the plant's offset limit
    record.foundSlope = PhSlope(97.0);
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftOffset = 3.0f;
    record.leftSlope = PhSlope(98.0);
    record.leftDate = 0x20261221u;
    return record;
}

TEST(JudgeRecord, KeepsBothVerdictsTheRulesAndThePolicysRow) {
    PolicyInForce policy;
    ASSERT_FALSE(SetPolicyValues(policy.policy, {{"ph.interval-days", "180"}, {"ph.stable-seconds-max", "5"}}).has_value());
    policy.rowId = "0b8f3c8e-2f44-4a8e-9f3e-6c1d2b3a4f50";
    CalibrationRecord record = PhRecord();
    JudgeRecord(record, policy);
    EXPECT_TRUE(record.policyJudged);
    EXPECT_EQ(record.policyRow, policy.rowId);
    EXPECT_TRUE(record.rules == RulesOf(policy.policy, 0));
    EXPECT_TRUE(record.foundJudged);
    EXPECT_FALSE(record.foundPasses);
    EXPECT_EQ(record.foundVerdict, "Fails: offset 30.0 mV is more than 25.0 mV from 0");
    EXPECT_FALSE(record.leftPasses);
    EXPECT_EQ(record.leftVerdict, "Fails: point 2 took 6.0 s to become stable, longer than 5.0 s");
    record.foundKnown = false;
    JudgeRecord(record, PolicyInForce{});
    EXPECT_FALSE(record.foundJudged);
    EXPECT_EQ(record.foundVerdict, "");
    EXPECT_TRUE(record.leftPasses);
    EXPECT_EQ(record.policyRow, "");
}

// A point's 66 samples every 0.3 s, settling: the judgement of the samples
// so far says stable from the 40th on.
TEST(PointStability, TellsWhenThePointBecameStable) {
    std::vector<TimedSample> samples;
    for (int index = 0; index < 66; ++index) {
        const double seconds = 0.3 * index;
        samples.push_back({seconds, 100.0 + 0.4 * std::exp(-seconds)});
    }
    const std::optional<Stability> stability = JudgeStability(samples, 0);
    ASSERT_TRUE(stability.has_value());
    ASSERT_TRUE(stability->stable);
    ASSERT_TRUE(stability->secondsToStable.has_value());
    // Stable from the sample at which every judgement of the samples so far said so, on to the last.
    std::size_t from = 0;
    for (std::size_t count = 2; count <= samples.size(); ++count) {
        const std::vector<TimedSample> first(samples.begin(), samples.begin() + static_cast<long>(count));
        if (!JudgeStability(first, 0)->stable) from = count;
    }
    EXPECT_DOUBLE_EQ(*stability->secondsToStable, samples[from].seconds);
    EXPECT_NEAR(*stability->secondsToStable, 11.7, 1e-9);
    const std::vector<TimedSample> drifting{{0.0, 0.0}, {1.0, 5.0}, {2.0, 10.0}};
    EXPECT_FALSE(JudgeStability(drifting, 0)->secondsToStable.has_value());
    const std::vector<TimedSample> steady{{0.0, 5.0}, {0.3, 5.0}, {0.6, 5.0}};
    EXPECT_DOUBLE_EQ(*JudgeStability(steady, 0)->secondsToStable, 0.3);
}

}  // namespace
