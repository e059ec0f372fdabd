// The main window end to end: the real program under Wine, driven through
// its windows, against the simulated transmitter.
#include "tests/e2e/support/tool_session.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class MainWindowTest : public ToolSession {
protected:
    std::string Text(const char* field) { return driver->Value(std::string("text ") + field); }
};

TEST_F(MainWindowTest, ConnectShowsTheWholeConfiguration) {
    ASSERT_TRUE(device.SetValue("serial", "-1"));
    ASSERT_TRUE(device.SetValue("output", "4"));
    ASSERT_TRUE(device.SetValue("probe", "5"));
    ASSERT_TRUE(device.SetValue("date", "2024-03-15"));
    ASSERT_TRUE(device.SetValue("damping", "7"));
    ASSERT_TRUE(device.SetValue("offset", "12345.678"));
    ASSERT_TRUE(device.SetValue("slope", "-0.0004"));
    ASSERT_TRUE(device.SetValue("depth", "0.0005"));
    ASSERT_TRUE(device.SetValue("min", "-2.5"));
    ASSERT_TRUE(device.SetValue("max", "1e10"));
    ASSERT_TRUE(device.SetValue("voltage", "-118.32"));
    EXPECT_EQ(driver->Value(std::string("items ") + MainField::PortList), "COM5|Demo transmitter");

    Connect();

    EXPECT_EQ(Text(MainField::Converter), "VQ8");
    EXPECT_EQ(Text(MainField::Firmware), "1.03");
    EXPECT_EQ(Text(MainField::Serial), "-1");
    EXPECT_EQ(Text(MainField::Output), "Active 0 to 20 mA");
    EXPECT_EQ(Text(MainField::Probe), "Redox");
    EXPECT_EQ(Text(MainField::Calibration), "2024-03-15");
    EXPECT_EQ(driver->Value(std::string("selection ") + MainField::DampingList), "7 7");
    EXPECT_EQ(Text(MainField::Offset), "12345.678");
    EXPECT_EQ(Text(MainField::Slope), "-0.000");
    EXPECT_EQ(Text(MainField::Depth), "0.001");
    EXPECT_EQ(Text(MainField::Min), "-2.50");
    EXPECT_EQ(Text(MainField::Max), "10000000000.00");
    EXPECT_EQ(Text(MainField::Voltage), "-118.320");
    EXPECT_EQ(RequestCodes(), (std::vector<int>{IdentityCode, FirmwareCode, SerialCode, OutputCode, ProbeCode,
                                                DateCode, DampingCode, OffsetCode, SlopeCode, DepthCode, MinCode,
                                                MaxCode, VoltageCode, ValueCode, RatioCode}));
}

TEST_F(MainWindowTest, RatioShowsAsPercent) {
    ASSERT_TRUE(device.SetValue("min", "0"));
    ASSERT_TRUE(device.SetValue("max", "14"));
    ASSERT_TRUE(device.SetValue("slope", "-59.16"));
    ASSERT_TRUE(device.SetValue("voltage", "0"));  // pH 7, half of 0..14
    Connect();
    EXPECT_EQ(Text(MainField::Value), "7.00");
    EXPECT_EQ(Text(MainField::Ratio), "50.00");
}

TEST_F(MainWindowTest, SecondIdentityIsAccepted) {
    ASSERT_TRUE(device.SetValue("identity", "TK9D53"));
    Connect();
    EXPECT_EQ(Text(MainField::Converter), "TK9D53");
    EXPECT_EQ(Text(MainField::Firmware), "1.03");
}

TEST_F(MainWindowTest, ForeignIdentityIsRefusedWithItsNameAsCaption) {
    ASSERT_TRUE(device.SetValue("identity", "vq8"));
    ASSERT_EQ(driver->Command(std::string("postselect ") + MainField::PortList + " " + Port), "ok");
    ASSERT_EQ(driver->Command("dialog vq8"), "ok");
    EXPECT_EQ(driver->Value("text id:65535"), "The converter is not compatible with this tool.");
    ASSERT_EQ(driver->Command("click id:1").rfind("ok", 0), 0u) << "the message box's OK";
    ASSERT_EQ(driver->Command("gone vq8"), "ok");
    ASSERT_EQ(driver->Command(std::string("window ") + Title), "ok");
    EXPECT_EQ(Text(MainField::Converter), "");
    EXPECT_EQ(RequestCodes(), (std::vector<int>{IdentityCode})) << "nothing is read from a foreign device";
}

TEST_F(MainWindowTest, FailedConnectEmptiesOnlyTheIdentityFields) {
    Connect();
    ASSERT_EQ(Text(MainField::Serial), "100001");
    Fault("silence@identity");
    Connect();
    EXPECT_EQ(Text(MainField::Converter), "");
    EXPECT_EQ(Text(MainField::Firmware), "");
    EXPECT_EQ(Text(MainField::Serial), "");
    EXPECT_EQ(Text(MainField::Probe), "pH");
    EXPECT_EQ(Text(MainField::Calibration), "2024-03-15");
    EXPECT_EQ(Text(MainField::Slope), "-59.160");
}

struct WriteCase {
    const char* name;
    const char* button;
    const char* field;
    const char* typed;
    bool writes;
    float sent;
    const char* shown;
    const char* fault = nullptr;  // the simulator's fault for the write, if any
};

void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }

class WriteButtons : public MainWindowTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteButtons, WriteTheTypedNumberAndShowTheEcho) {
    const WriteCase& param = GetParam();
    Connect();
    if (param.fault != nullptr) Fault(param.fault);
    std::size_t before = Requests().size();
    ASSERT_EQ(driver->Command(std::string("settext ") + param.field + " " + param.typed), "ok");
    ASSERT_EQ(driver->Command(std::string("click ") + param.button).rfind("ok", 0), 0u);
    std::vector<DeviceRequest> requests = Requests();
    if (param.writes) {
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().data, FloatBytes(param.sent));
    } else {
        EXPECT_EQ(requests.size(), before) << "nothing is written";
    }
    EXPECT_EQ(Text(param.field), param.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteButtons,
    testing::Values(WriteCase{"Offset", MainField::WriteOffset, MainField::Offset, "1.5", true, 1.5f, "1.500"},
                    WriteCase{"SlopeWithComma", MainField::WriteSlope, MainField::Slope,
                              "-57,25", true, -57.25f, "-57.250"},
                    WriteCase{"Depth", MainField::WriteDepth, MainField::Depth, "2.5", true, 2.5f, "2.500"},
                    WriteCase{"Min", MainField::WriteMin, MainField::Min, "1e1", true, 10.0f, "10.00"},
                    WriteCase{"Max", MainField::WriteMax, MainField::Max, "12.345", true, 12.345f, "12.35"},
                    WriteCase{"EmptyWritesZero", MainField::WriteOffset, MainField::Offset, "", true, 0.0f, "0.000"},
                    WriteCase{"NoNumberWritesNothing", MainField::WriteSlope, MainField::Slope,
                              "abc", false, 0.0f, "abc"},
                    WriteCase{"TrailingSpaceWritesNothing", MainField::WriteMax, MainField::Max,
                              "12 ", false, 0.0f, "12 "},
                    WriteCase{"ShowsTheDevicesEcho", MainField::WriteOffset, MainField::Offset,
                              "1.5", true, 1.5f, "2.500", "echo@offsetx1"}),
    ByName());

TEST_F(MainWindowTest, ChoosingADampingWritesIt) {
    Connect();
    std::size_t before = Requests().size();
    ASSERT_EQ(driver->Command(std::string("select ") + MainField::DampingList + " 12").rfind("ok", 0), 0u);
    std::vector<DeviceRequest> requests = Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().code, DampingCode);
    EXPECT_EQ(requests.back().data, (std::vector<std::uint8_t>{12}));
    EXPECT_EQ(device.Model().Values().damping, 12);
}

TEST_F(MainWindowTest, ReadPollsAtOnceThenEverySecondUntilSwitchedOff) {
    Connect();
    std::size_t connected = Requests().size();
    ASSERT_TRUE(device.SetValue("voltage", "42.5"));
    ASSERT_EQ(driver->Command(std::string("click ") + MainField::ReadCheck).rfind("ok", 0), 0u);
    EXPECT_EQ(Requests().size(), connected + 3) << "one poll at once";
    EXPECT_EQ(Text(MainField::Voltage), "42.500");

    ASSERT_TRUE(WaitForRequests(connected + 9)) << "two more polls from the timer";
    std::vector<int> codes = RequestCodes();
    EXPECT_EQ(std::vector<int>(codes.begin() + static_cast<long>(connected), codes.begin() + static_cast<long>(connected) + 9),
              (std::vector<int>{VoltageCode, ValueCode, RatioCode, VoltageCode, ValueCode, RatioCode, VoltageCode,
                                ValueCode, RatioCode}));

    ASSERT_EQ(driver->Command(std::string("click ") + MainField::ReadCheck).rfind("ok", 0), 0u);
    std::size_t stopped = Requests().size();
    EXPECT_FALSE(WaitForRequests(stopped + 1, 2500ms)) << "no ticks after switching off";
}

TEST_F(MainWindowTest, CloseEndsTheProgram) {
    ASSERT_EQ(driver->Command("close"), "ok");
    EXPECT_EQ(tool->Wait(std::chrono::seconds(10)), 0);
}

}  // namespace
