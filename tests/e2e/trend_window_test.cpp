// The main window's trend end to end: View > Trend shows the voltage and the
// value that "Read" polls, also those polled before it was opened, and the
// charts' axes follow the readings.
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* TrendCommand = "command 401";
constexpr const char* VoltageChart = "id:101";
constexpr const char* ValueChart = "id:102";

class TrendWindowTest : public DialogSession {
protected:
    // Waits until the device has answered `count` more voltage readings and
    // the main window, current again, has handled them.
    void Polled(std::size_t count) {
        std::size_t from = device.Trace().size();
        ASSERT_TRUE(WaitForVoltageAnswers(from, count, std::chrono::seconds(20)));
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok("alive"));
    }
};

TEST_F(TrendWindowTest, ShowsWhatReadPollsAndFollowsIt) {
    ASSERT_TRUE(device.SetValue("voltage", "-59.16"));  // pH 8 by the default slope
    Connect();
    ASSERT_TRUE(Ok(TrendCommand));
    ASSERT_TRUE(Ok("window Trend"));
    EXPECT_EQ(Ask(std::string("class ") + VoltageChart), "Vq8TrendChart");
    TrendFigures voltage = Trend(VoltageChart);
    EXPECT_EQ(voltage.readings, 1) << "the poll of the connect, from before the window was opened";
    EXPECT_DOUBLE_EQ(voltage.low, -60.16);
    EXPECT_DOUBLE_EQ(voltage.high, -58.16);
    TrendFigures value = Trend(ValueChart);
    EXPECT_EQ(value.readings, 1);
    EXPECT_DOUBLE_EQ(value.low, 7.9);
    EXPECT_DOUBLE_EQ(value.high, 8.1);

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ASSERT_TRUE(device.SetValue("voltage", "0"));
    Polled(2);
    ASSERT_TRUE(Ok("window Trend"));
    voltage = Trend(VoltageChart);
    EXPECT_GE(voltage.readings, 3);
    EXPECT_DOUBLE_EQ(voltage.low, -59.16);
    EXPECT_DOUBLE_EQ(voltage.high, 0.0);
    value = Trend(ValueChart);
    EXPECT_DOUBLE_EQ(value.low, 7.0);
    EXPECT_DOUBLE_EQ(value.high, 8.0);

    // Closing hides it; the polls go on into it, and the command shows it again.
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(Ok("gone Trend"));
    EXPECT_EQ(Ask("count Trend"), "1") << "hidden, not destroyed";
    ASSERT_TRUE(UseMainWindow());
    Polled(1);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(TrendCommand));
    ASSERT_TRUE(Ok("window Trend"));
    EXPECT_GT(Trend(VoltageChart).readings, voltage.readings);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
}

}  // namespace
