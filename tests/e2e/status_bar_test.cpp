// The main window's status bar: the window grows by its height, and its
// parts tell the connection's state, the live values' age and the failed
// exchanges, read through the driver from another process.
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every control of the main window with an id, its place as laid out in
// code and its text before a connect.
struct Placed {
    const char* control;
    const char* place;
    const char* text;
};

constexpr Placed Controls[] = {
    {MainField::Converter, "120 10 140 20", ""},
    {MainField::Serial, "120 60 140 20", ""},        {MainField::ProbeButton, "270 109 32 22", "..."},
    {MainField::CalibrationButton, "270 134 32 22", "..."},
    {MainField::Offset, "95 220 85 24", ""},        {MainField::WriteOffset, "190 220 60 24", "Write"},
    {MainField::Max, "95 340 85 24", ""},           {MainField::WriteMax, "190 340 60 24", "Write"},
    {MainField::Voltage, "470 190 80 20", ""},       {MainField::Ratio, "470 240 80 20", ""},
    {MainField::ReadCheck, "280 347 90 20", "&Read"},
};

constexpr const char* Connected = "COM5: VQ8 100001";
constexpr const char* NoAnswerSince = R"(COM5: no answer since \d\d:\d\d:\d\d)";
constexpr const char* LiveAnswered = R"(Live, \d\.\d s ago)";
constexpr const char* LiveSilent = R"(Live, no answer for \d+ s)";
// The part shows it whole or, where it is too narrow, shortened.
constexpr const char* LiveSilentShown = R"(Live, no answer( for \d+ s)?)";
constexpr const char* DefaultHistory = "History: history.sqlite";
constexpr const char* DefaultHistoryPath = R"(History: [A-Z]:\\.*\\VQ8 config\\history\.sqlite)";

class StatusBarTest : public DialogSession {
protected:
    // The errors in the errors part: "3 errors", "1 error".
    int Errors() {
        const std::vector<std::string> parts = StatusParts();
        int count = -1;
        if (parts.size() == 4) std::sscanf(parts[2].c_str(), "%d error", &count);
        return count;
    }
};

// The tool on the default history file of the prefix's user: the title is
// the program's, the history part names the file and its tooltip the path.
TEST_F(StatusBarTest, WindowGrowsByItsHeightAndEveryControlKeepsItsPlace) {
    int clientWidth = 0, clientHeight = 0;
    ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &clientWidth, &clientHeight), 2);
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(Ask(std::string("place ") + MainField::StatusBar).c_str(), "%d %d %d %d", &left, &top,
                          &width, &height),
              4);
    EXPECT_EQ(Ask(std::string("class ") + MainField::StatusBar), "msctls_statusbar32");
    EXPECT_GT(height, 10);
    EXPECT_EQ(clientWidth, MainField::DesignClientWidth);
    EXPECT_EQ(clientHeight, MainField::DesignClientHeight + height) << "the design's client area above the bar";
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, MainField::DesignClientHeight) << "the bar lies below the design's client area";
    EXPECT_EQ(width, clientWidth);
    for (const Placed& control : Controls) {
        EXPECT_EQ(Ask(std::string("place ") + control.control), control.place) << control.control;
        EXPECT_EQ(Text(control.control), control.text) << control.control;
    }
    EXPECT_TRUE(WaitForStatusParts(std::vector<std::string>{"Not connected", "", "", DefaultHistory}));
    EXPECT_TRUE(WaitForStatusTip(3, DefaultHistoryPath));
    EXPECT_EQ(Ask("title"), Title);
    EXPECT_TRUE(Requests().empty());
}

// Silence in the middle of "Read": the state tells since when nothing
// answers, the live part for how long, the errors part counts and its
// tooltip names the last one; all of it comes back when the device answers.
TEST_F(StatusBarTest, SilenceUnderReadIsToldAndTheAnswerEndsIt) {
    Connect();
    EXPECT_TRUE(WaitForStatusParts(std::vector<std::string>{Connected, "", "0 errors", DefaultHistory}));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_TRUE(WaitForStatus(1, LiveAnswered));

    const std::size_t from = Requests().size();
    Fault("silence@voltage");
    EXPECT_TRUE(WaitForStatus(0, NoAnswerSince));
    EXPECT_TRUE(WaitForStatus(1, LiveSilentShown));
    EXPECT_TRUE(WaitForStatusTip(1, LiveSilent));
    EXPECT_TRUE(WaitForStatusTip(0, NoAnswerSince));
    EXPECT_GE(Errors(), 1);
    EXPECT_EQ(Ask(std::string("tooltip ") + MainField::StatusBar + " 2"), "Last error: no answer (voltage)");
    const std::vector<DeviceRequest> silent = RequestsFrom(from);
    ASSERT_FALSE(silent.empty());
    for (const DeviceRequest& request : silent) EXPECT_EQ(request.code, VoltageCode) << "only the voltage is asked for";

    device.ClearFaults();
    EXPECT_TRUE(WaitForStatus(0, Connected));
    EXPECT_TRUE(WaitForStatus(1, LiveAnswered));
    const int errors = Errors();
    EXPECT_GE(errors, 1) << "the count stays until the next connect";
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_TRUE(WaitForStatus(1, "")) << "nothing live without \"Read\"";

    Connect();
    EXPECT_TRUE(WaitForStatusParts(std::vector<std::string>{Connected, "", "0 errors", DefaultHistory})) << "a connect counts afresh";
}

TEST_F(StatusBarTest, AFailedConnectIsNotConnectedWithItsError) {
    Fault("silence@identity");
    Connect();
    EXPECT_TRUE(WaitForStatusParts(std::vector<std::string>{"Not connected", "", "1 error", DefaultHistory}));
    EXPECT_EQ(Ask(std::string("tooltip ") + MainField::StatusBar + " 2"), "Last error: no answer (identity)");
    EXPECT_EQ(RequestCodes(), std::vector<int>{IdentityCode});
}

// Windows reports the converter gone while the line is quiet: the port is
// closed, and nothing reaches the device.
TEST_F(StatusBarTest, APortThatLeavesTheListIsRemoved) {
    Connect();
    const std::size_t requests = Requests().size();
    ASSERT_EQ(driver->Command("ports COM3"), "ok");
    EXPECT_EQ(Ask("devicechange removal"), "1");
    EXPECT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    EXPECT_FALSE(PrefixHoldsOpen(device.SlavePath())) << "the port is closed";
    EXPECT_EQ(Requests().size(), requests);
}

}  // namespace
