// The calibration assistant end to end: the real program under Wine against
// the simulated transmitter, whose voltage holds, drifts or steps for each
// point. A point takes 66 readings at 300 ms, about 20 s.
#include "tests/e2e/calibration_session.h"
#include "core/calibration_quality.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

namespace Item = CalibrationItem;

float FloatOf(const std::vector<std::uint8_t>& data) {
    float value = 0.0f;
    if (data.size() == 4) std::memcpy(&value, data.data(), 4);
    return value;
}

class CalibrationAssistantTest : public CalibrationSession {
protected:
    // Waits for the point's last reading and for the dialog to have handled it.
    void PointDone(std::size_t from) {
        ASSERT_TRUE(WaitForVoltageAnswers(from, SamplesPerPoint));
        ASSERT_TRUE(Ok("alive"));
    }

    TrendFigures DialogTrend() { return Trend(Item::Trend); }

    // The offset and slope that OK wrote.
    std::vector<float> Written(int code) const {
        std::vector<float> values;
        for (const DeviceRequest& request : RequestsFrom(opened)) {
            if (request.code == code && !request.data.empty()) values.push_back(FloatOf(request.data));
        }
        return values;
    }
};

// A stable point and a drifting one: the figures per row, live while
// sampled; the result and quality shown before OK are those OK then writes.
TEST_F(CalibrationAssistantTest, StableAndUnstablePointsAndThePreviewOfTheWrite) {
    ASSERT_TRUE(device.SetValue("voltage", "171"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask(std::string("text ") + Item::Result), "") << "no result before the points";

    std::size_t point1 = StartPoint(1, "4");
    ASSERT_TRUE(WaitForVoltageAnswers(point1, 5));
    ASSERT_TRUE(Ok("alive"));
    EXPECT_EQ(Ask(std::string("text ") + Item::Figures1).rfind("Drift ", 0), 0u) << "live while sampled";
    EXPECT_GT(DialogTrend().marked, 0) << "the point's readings are marked";
    PointDone(point1);
    EXPECT_EQ(Ask(std::string("text ") + Item::Figures1), "Drift 0.00 mV/min, noise 0.00 mV, stable");
    EXPECT_EQ(Ask(std::string("text ") + Item::Hint1), "") << "171 mV fits pH 4 by the device's calibration";
    EXPECT_EQ(DialogTrend().marked, 0) << "no point being taken";
    EXPECT_EQ(Ask(std::string("text ") + Item::Result), "") << "two-point mode, one point";

    ASSERT_TRUE(device.SetValue("voltage", "0"));
    device.SetDrift(6.0f);
    std::size_t point2 = StartPoint(2, "7");
    PointDone(point2);
    const std::string figures = Ask(std::string("text ") + Item::Figures2);
    EXPECT_EQ(figures.rfind("Drift ", 0), 0u) << figures;
    EXPECT_NE(figures.find(", unstable"), std::string::npos) << figures;
    double drift = 0.0;
    ASSERT_EQ(std::sscanf(figures.c_str(), "Drift %lf", &drift), 1) << figures;
    EXPECT_NEAR(drift, 6.0, 1.0) << "the simulator's drift";
    EXPECT_EQ(Ask(std::string("text ") + Item::Spacing), "") << "3 pH apart";

    const std::string preview = Ask(std::string("text ") + Item::Result);
    const std::string quality = Ask(std::string("text ") + Item::Quality);
    EXPECT_EQ(preview.rfind("Slope -5", 0), 0u) << preview;
    ASSERT_TRUE(Ok("click id:1"));
    ASSERT_TRUE(Ok("gone Calibration"));
    const std::vector<float> offsets = Written(OffsetCode);
    const std::vector<float> slopes = Written(SlopeCode);
    ASSERT_EQ(offsets.size(), 1u);
    ASSERT_EQ(slopes.size(), 1u);
    const CalibrationResult written{offsets[0], slopes[0], false};
    EXPECT_EQ(preview, ResultText(written, 0)) << "the preview is what OK wrote";
    EXPECT_EQ(quality, QualityText(written, 0));
}

// Buffers 7 and 4 swapped: the point's mean fits 4.01 by the device's own
// calibration, and the row says so; points closer than 2 pH get their line.
TEST_F(CalibrationAssistantTest, SwappedBufferGetsAHintAndClosePointsALine) {
    ASSERT_TRUE(device.SetValue("voltage", "177"));  // pH 4.01: 0 - 59.16 * (4.01 - 7) = 176.9 mV
    Connect();
    OpenDialog();
    std::vector<int> reads;
    for (const DeviceRequest& request : RequestsFrom(opened)) {
        if (request.code == OffsetCode || request.code == SlopeCode || request.code == DateCode) {
            EXPECT_TRUE(request.data.empty()) << "reads only";
            reads.push_back(request.code);
        }
    }
    EXPECT_EQ(reads, (std::vector<int>{OffsetCode, SlopeCode, DateCode})) << "read once when the dialog opens";

    PointDone(StartPoint(1, "7"));
    EXPECT_EQ(Ask(std::string("text ") + Item::Hint1), "Fits pH 4.01, not 7.00: check the buffer");
    EXPECT_EQ(Ask(std::string("text ") + Item::Spacing), "");
    StartPoint(2, "6,86");
    EXPECT_EQ(Ask(std::string("text ") + Item::Spacing), "Points closer than 2 pH: the slope will be unreliable.");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration"));
    EXPECT_TRUE(Written(OffsetCode).empty());
}

// A device never calibrated (0000-00-00) gives no hint, even for a mean far
// from its normal; a step in the middle makes the point unstable. In
// single-point mode the preview shows the fixed slope and its band.
TEST_F(CalibrationAssistantTest, NoHintWithoutACalibrationAndAStepIsUnstable) {
    ASSERT_TRUE(device.SetValue("date", "0000-00-00"));
    ASSERT_TRUE(device.SetValue("voltage", "-178"));
    Connect();
    OpenDialog();
    ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
    device.AddStep({15.0f, 8s});
    PointDone(StartPoint(1, "4,01"));
    EXPECT_EQ(Ask(std::string("text ") + Item::Hint1), "") << "no calibration to expect voltages by";
    const std::string figures = Ask(std::string("text ") + Item::Figures1);
    EXPECT_NE(figures.find(", unstable"), std::string::npos) << figures;
    const std::string preview = Ask(std::string("text ") + Item::Result);
    EXPECT_EQ(preview.rfind("Slope -58.00 mV/pH (98.0 %), offset ", 0), 0u) << preview;
    EXPECT_EQ(Ask(std::string("text ") + Item::Quality), "Quality: outside the expected range");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration"));
}

// The trend's axis follows the voltage, with 2 mV at least.
TEST_F(CalibrationAssistantTest, TrendRangeFollowsTheVoltage) {
    ASSERT_TRUE(device.SetValue("voltage", "100"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask(std::string("class ") + Item::Trend), "Vq8TrendChart");
    std::size_t from = device.Trace().size();
    ASSERT_TRUE(WaitForVoltageAnswers(from, 3));
    ASSERT_TRUE(Ok("alive"));
    TrendFigures steady = DialogTrend();
    EXPECT_DOUBLE_EQ(steady.low, 99.0);
    EXPECT_DOUBLE_EQ(steady.high, 101.0);
    EXPECT_GE(steady.readings, 4);
    EXPECT_EQ(steady.marked, 0);

    ASSERT_TRUE(device.SetValue("voltage", "150.5"));
    from = device.Trace().size();
    ASSERT_TRUE(WaitForVoltageAnswers(from, 2));
    ASSERT_TRUE(Ok("alive"));
    TrendFigures risen = DialogTrend();
    EXPECT_DOUBLE_EQ(risen.low, 100.0);
    EXPECT_DOUBLE_EQ(risen.high, 150.5);
    EXPECT_GT(risen.readings, steady.readings);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration"));
}

// Redox: the preview gives the slope and offset OK writes.
TEST_F(CalibrationAssistantTest, RedoxPreviewShowsSlopeAndOffset) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    ASSERT_TRUE(device.SetValue("voltage", "230"));
    Connect();
    OpenDialog();
    PointDone(StartPoint(1, "220"));
    EXPECT_EQ(Ask(std::string("text ") + Item::Result), "Slope 1.000, offset 10.0 mV");
    EXPECT_EQ(Ask(std::string("text ") + Item::Quality), "");
    EXPECT_EQ(Ask(std::string("text ") + Item::Figures1), "Drift 0.00 mV/min, noise 0.00 mV, stable");
    EXPECT_EQ(Ask(std::string("text ") + Item::Hint1), "") << "hints are for pH";
    ASSERT_TRUE(Ok("click id:1"));
    ASSERT_TRUE(Ok("gone Calibration"));
    EXPECT_EQ(Written(OffsetCode), (std::vector<float>{10.0f}));
    EXPECT_EQ(Written(SlopeCode), (std::vector<float>{1.0f}));
}

}  // namespace
