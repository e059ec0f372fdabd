/*
 * Checks the transmitter's values and arithmetic directly, with no terminal or frames in between.
 * Values go in as text through SetValue or as numbers through TransmitterValues, and come out
 * through Get as the bytes a request code would answer with. Tables of cases cover the derived
 * value, the output ratio and the parsing of texts; single tests cover noise, drift and steps.
 * Time is passed in by the drift and step tests, so minutes pass without sleeping, and the
 * readings themselves move the model on, which makes their order matter.
 */
#include "sim/transmitter_model.h"

#include "sim/wire_value.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

using sim::Bytes;

// The inputs are strings because they go through SetValue, as a user's text would; only the
// expected value is a number.
struct MeasureCase {
    std::string name;
    std::string probe;
    std::string voltage;
    std::string offset;
    std::string slope;
    float value;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const MeasureCase& row, std::ostream* os) {
    *os << row.name;
}

class SimMeasuredValue : public testing::TestWithParam<MeasureCase> {};

TEST_P(SimMeasuredValue, FollowsTheProbesCharacteristic) {
    sim::TransmitterModel model;
    ASSERT_TRUE(model.SetValue("probe", GetParam().probe));
    ASSERT_TRUE(model.SetValue("voltage", GetParam().voltage));
    ASSERT_TRUE(model.SetValue("offset", GetParam().offset));
    ASSERT_TRUE(model.SetValue("slope", GetParam().slope));
    EXPECT_FLOAT_EQ(model.MeasuredValue(), GetParam().value);
    // Code 37 must answer with the same number that MeasuredValue computes, encoded for the wire.
    EXPECT_EQ(model.Get(37), sim::EncodeF32(model.MeasuredValue()));
}

// The pH rows follow 7 + (voltage - offset) / slope: (-59.16 - 0) / -59.16 = 1 gives 8. Chlorine
// and oxygen have no 7 to start from: (47 - 2) / 9 = 5. A slope of 0 must not divide: pH then
// stays at 7 and chlorine at 0.
INSTANTIATE_TEST_SUITE_P(Probes, SimMeasuredValue,
                         testing::Values(MeasureCase{"ph", "0", "-59.16", "0", "-59.16", 8.0f},
                                         MeasureCase{"ph_with_offset", "0", "10", "10", "-59.16", 7.0f},
                                         MeasureCase{"redox", "1", "250", "10", "1", 240.0f},
                                         MeasureCase{"chlorine", "2", "100", "0", "200", 0.5f},
                                         MeasureCase{"oxygen", "3", "47", "2", "9", 5.0f},
                                         MeasureCase{"ph_slope_0", "0", "100", "0", "0", 7.0f},
                                         MeasureCase{"chlorine_slope_0", "2", "100", "0", "0", 0.0f}),
                         ByName{});

struct RatioCase {
    std::string name;
    std::string voltage;
    std::string min;
    std::string max;
    float ratio;
};

void PrintTo(const RatioCase& row, std::ostream* os) {
    *os << row.name;
}

class SimOutputRatio : public testing::TestWithParam<RatioCase> {};

// The ratio is (value - min) / (max - min), held between 0 and 1, and code 38 answers with the
// same number.
TEST_P(SimOutputRatio, IsTheValuesPlaceInTheRange) {
    sim::TransmitterModel model;  // pH, offset 0, slope -59.16
    ASSERT_TRUE(model.SetValue("voltage", GetParam().voltage));
    ASSERT_TRUE(model.SetValue("min", GetParam().min));
    ASSERT_TRUE(model.SetValue("max", GetParam().max));
    EXPECT_FLOAT_EQ(model.Ratio(), GetParam().ratio);
    EXPECT_EQ(model.Get(38), sim::EncodeF32(model.Ratio()));
}

// At -59.16 mV the pH is 8, so the ratio is 8 / 14. At -600 mV it is about 17.1, above the range,
// and at 600 mV about -3.1, below it. A range of 5 to 5 has no width to divide by and gives 0,
// although the value 7 lies above it.
INSTANTIATE_TEST_SUITE_P(Ranges, SimOutputRatio,
                         testing::Values(RatioCase{"middle", "0", "0", "14", 0.5f},
                                         RatioCase{"part", "-59.16", "0", "14", 8.0f / 14.0f},
                                         RatioCase{"above_clamped", "-600", "0", "14", 1.0f},
                                         RatioCase{"below_clamped", "600", "0", "14", 0.0f},
                                         RatioCase{"empty_range", "0", "5", "5", 0.0f}),
                         ByName{});

// The code says which answer shows the value named; for a refused text it is the answer that must
// stay unchanged.
struct ValueCase {
    std::string name;
    std::string value;
    std::string text;
    std::uint8_t code;
    std::optional<Bytes> held;  // nullopt: refused
};

void PrintTo(const ValueCase& row, std::ostream* os) {
    *os << row.name;
}

class SimValueByName : public testing::TestWithParam<ValueCase> {};

TEST_P(SimValueByName, StoresTheTextAsGiven) {
    sim::TransmitterModel model;
    // Kept from before the set, so that a refused text can be shown to leave the old bytes in
    // place. The result is dereferenced unchecked, so a row's code must be one the model answers,
    // even for an unknown name.
    const Bytes before = *model.Get(GetParam().code);
    EXPECT_EQ(model.SetValue(GetParam().value, GetParam().text), GetParam().held.has_value());
    EXPECT_EQ(model.Get(GetParam().code), GetParam().held.value_or(before));
}

// Numbers go low byte first: firmware 1.03 is 0x0103, held as 03 01. A date is packed two decimal
// digits to a byte, day first, so 2024-03-15 becomes 15 03 24 20. Setting by name skips the limits
// of a set request: damping 31 is kept as it is, while 256 is refused because it does not fit the
// single byte. Trailing characters, as in 1.5x, refuse the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimValueByName,
    testing::Values(ValueCase{"identity", "identity", "TK9D53", 33,
                              Bytes{'T', 'K', '9', 'D', '5', '3', 0, 0}},
                    ValueCase{"identity_too_long", "identity", "VQ8VQ8VQ8", 33, std::nullopt},
                    ValueCase{"firmware_as_shown", "firmware", "1.03", 34, Bytes{0x03, 0x01}},
                    ValueCase{"firmware_hex", "firmware", "0x0204", 34, Bytes{0x04, 0x02}},
                    ValueCase{"serial_negative", "serial", "-5", 35, sim::EncodeI32(-5)},
                    ValueCase{"date", "date", "2024-03-15", 45, Bytes{0x15, 0x03, 0x24, 0x20}},
                    ValueCase{"date_slashes", "date", "2024/03/15", 45, std::nullopt},
                    ValueCase{"date_letters", "date", "2024-0A-15", 45, std::nullopt},
                    ValueCase{"damping_beyond_set_rules", "damping", "31", 44, Bytes{31}},
                    ValueCase{"damping_too_big", "damping", "256", 44, std::nullopt},
                    ValueCase{"probe_beyond_set_rules", "probe", "7", 43, Bytes{7}},
                    ValueCase{"output", "output", "2", 42, Bytes{2}},
                    ValueCase{"offset", "offset", "1.5", 48, sim::EncodeF32(1.5f)},
                    ValueCase{"offset_not_a_number", "offset", "1.5x", 48, std::nullopt},
                    ValueCase{"depth", "depth", "-2.25", 50, sim::EncodeF32(-2.25f)},
                    ValueCase{"value_is_derived", "value", "1", 37, std::nullopt},
                    ValueCase{"unknown_name", "colour", "1", 33, std::nullopt}),
    ByName{});

// Equal values, amplitude and seed must give equal sequences. Only the first model is asked for
// code 37, so that request must not draw new noise, or the two would part at the next reading.
TEST(SimVoltageNoise, StaysWithinItsAmplitudeAndRepeatsWithTheSeed) {
    sim::TransmitterValues values;
    values.voltage = 100.0f;
    sim::TransmitterModel first(values, 2.0f, 7);
    sim::TransmitterModel second(values, 2.0f, 7);
    bool moved = false;
    for (int reading = 0; reading < 50; ++reading) {
        const Bytes voltage = *first.Get(36);
        EXPECT_EQ(voltage, second.Get(36));
        const float millivolts = sim::DecodeF32(voltage);
        EXPECT_GE(millivolts, 98.0f);
        EXPECT_LE(millivolts, 102.0f);
        // Has to come after the request for code 36, whose noisy reading it uses. The bytes are
        // compared exactly, and the offset of 0 is left out of the formula.
        EXPECT_EQ(first.Get(37), sim::EncodeF32(7.0f + millivolts / -59.16f))
            << "the value follows the reading";
        // Without this, a model that added no noise at all would pass the range checks.
        moved = moved || millivolts != 100.0f;
    }
    EXPECT_TRUE(moved);
}

TEST(SimVoltageNoise, IsOffByDefault) {
    sim::TransmitterValues values;
    values.voltage = -12.5f;
    sim::TransmitterModel model(values);
    for (int reading = 0; reading < 5; ++reading) EXPECT_EQ(model.Get(36), sim::EncodeF32(-12.5f));
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// Asking at a given time also brings the model up to it, applying the drift and the steps due, so
// the tests ask in ascending order of time.
float ReadingAt(sim::TransmitterModel& model, sim::Clock::time_point at) {
    return sim::DecodeF32(*model.Get(36, at));
}

// 6 mV per minute is 0.1 mV per second: 10 s add 1 mV and 60 s add 6. By 70 s the voltage is 107;
// then -12 mV per minute takes off 2 mV in 10 s, leaving 105.
TEST(SimVoltageDrift, MovesTheVoltageByMillivoltsPerMinute) {
    sim::TransmitterValues values;
    values.voltage = 100.0f;
    sim::TransmitterModel model(values);
    const sim::Clock::time_point start{};
    model.SetDrift(6.0f, start);
    EXPECT_FLOAT_EQ(ReadingAt(model, start), 100.0f);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 10s), 101.0f);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 60s), 106.0f);
    model.SetDrift(-12.0f, start + 70s);
    // No reading was taken at 70 s, so SetDrift itself must have added the old drift's last 10 s
    // before changing the rate.
    EXPECT_FLOAT_EQ(model.Values().voltage, 107.0f) << "the old drift's part stays";
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 80s), 105.0f);
    model.SetDrift(0.0f, start + 80s);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 200s), 105.0f);
}

// SetValue is given no time, so the model cannot tell when the 200 was stored. The next reading,
// at 5 s, returns it unchanged and becomes the point from which 1 mV per second counts again.
TEST(SimVoltageDrift, AStoredVoltageHoldsUntilTheNextReading) {
    sim::TransmitterModel model;
    const sim::Clock::time_point start{};
    model.SetDrift(60.0f, start);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 1s), 1.0f);
    ASSERT_TRUE(model.SetValue("voltage", "200"));
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 5s), 200.0f) << "no drift from before the set";
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 6s), 201.0f) << "and drifting on from there";
}

// A step is due at its exact time, not just after it. The reading at 20 s is the first since 8 s
// and still picks up the second step: 70 - 5 = 65.
TEST(SimVoltageStep, JumpsOnceWhenItsTimeHasCome) {
    sim::TransmitterValues values;
    values.voltage = 50.0f;
    sim::TransmitterModel model(values);
    const sim::Clock::time_point start{};
    model.AddStep(20.0f, start + 5s);
    model.AddStep(-5.0f, start + 8s);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 4s), 50.0f);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 5s), 70.0f);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 6s), 70.0f) << "once";
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 20s), 65.0f) << "the later one too";
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 30s), 65.0f);
}

// One reading covers both: 20 s of drift add 2 mV and the step passed on the way adds 10.
TEST(SimVoltageStep, AddsToTheDrift) {
    sim::TransmitterModel model;
    const sim::Clock::time_point start{};
    model.SetDrift(6.0f, start);
    model.AddStep(10.0f, start + 10s);
    EXPECT_FLOAT_EQ(ReadingAt(model, start + 20s), 12.0f);
}

}  // namespace
