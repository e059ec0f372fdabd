// The converter returns and the line answers again: the tool takes the port
// up by itself, asks who answers, and reads everything again only for
// another transmitter.
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* Connected = "COM5: VQ8 100001";
// Two of the tool's tries to take a port up again (one each 2 s), and some.
constexpr auto HeldSpan = std::chrono::seconds(5);
constexpr const char* LiveAnswered = R"(Live, \d\.\d s ago)";
// The requests of a whole connect, after the identity.
const std::vector<int> FullRead{FirmwareCode, SerialCode, OutputCode, ProbeCode, DateCode,   DampingCode, OffsetCode,
                                SlopeCode,    DepthCode,  MinCode,    MaxCode,   VoltageCode};

class TakeUpTest : public DialogSession {
protected:
    // Connected, with "Read" on.
    void ConnectAndRead() {
        Connect();
        ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
        ASSERT_TRUE(WaitForStatus(1, LiveAnswered));
    }

    // The converter pulled: its COM link and registry entry go, and Windows says so.
    void PullConverter() {
        port.reset();
        ASSERT_EQ(driver->Command("ports COM9"), "ok");
        ASSERT_EQ(Ask("devicechange removal"), "1");
        ASSERT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    }

    // Plugged in again: a new terminal behind the same COM name, listed again.
    void PlugInAgain() {
        ASSERT_TRUE(device.Reopen());
        port = std::make_unique<ComPortLink>(Port, device.SlavePath());
        ASSERT_TRUE(port->Ready());
        ASSERT_EQ(driver->Command(std::string("ports ") + Port), "ok");
    }

    // The codes of the requests from `first` on, without the live values'.
    std::vector<int> CodesBeyondPolls(std::size_t first) const {
        std::vector<int> codes;
        for (const DeviceRequest& request : RequestsFrom(first)) {
            if (request.code != VoltageCode && request.code != ValueCode && request.code != RatioCode) {
                codes.push_back(request.code);
            }
        }
        return codes;
    }

    // The serial number 777001, another probe and offset: another transmitter.
    void SwapTransmitter() {
        ASSERT_TRUE(device.SetValue("serial", "777001"));
        ASSERT_TRUE(device.SetValue("probe", "2"));
        ASSERT_TRUE(device.SetValue("offset", "3"));
    }

    void ExpectAnotherTransmitter(std::size_t from) {
        EXPECT_TRUE(WaitForStatus(0, R"(COM5: another transmitter \(777001\))"));
        EXPECT_EQ(Text(MainField::Serial), "777001");
        EXPECT_EQ(Text(MainField::Probe), "Chlorine");
        EXPECT_EQ(Text(MainField::Offset), "3.000");
        const std::vector<int> codes = RequestCodes();
        const auto connect = std::find(codes.begin() + static_cast<long>(from), codes.end(), IdentityCode);
        ASSERT_NE(connect, codes.end());
        std::vector<int> read(connect, codes.end());
        // The identity of the connect, after the one of the take-up if there was one.
        while (read.size() > 1 && read[1] != FirmwareCode) read.erase(read.begin());
        ASSERT_GE(read.size(), FullRead.size() + 1);
        EXPECT_EQ(std::vector<int>(read.begin() + 1, read.begin() + 1 + static_cast<long>(FullRead.size())), FullRead)
            << "every field is read again";
        EXPECT_TRUE(WaitForStatus(0, "COM5: VQ8 777001", std::chrono::seconds(20))) << "the notice goes after a while";
    }
};

TEST_F(TakeUpTest, TheSameTransmitterBackBehindTheSameNameIsTakenUpWithoutAFullRead) {
    ConnectAndRead();
    PullConverter();
    EXPECT_EQ(Ask(std::string("selection ") + MainField::PortList), "-1");
    const std::size_t from = Requests().size();
    // No device change reported: the tool finds the port listed again itself.
    PlugInAgain();
    EXPECT_TRUE(WaitForStatus(0, Connected));
    EXPECT_EQ(Ask(std::string("selection ") + MainField::PortList), "0 COM5") << "chosen again";
    EXPECT_TRUE(WaitForStatus(1, LiveAnswered)) << "\"Read\" goes on";
    EXPECT_EQ(CodesBeyondPolls(from), (std::vector<int>{IdentityCode, SerialCode})) << "no full read";
    EXPECT_TRUE(WaitForVoltageAnswers(0, 1));
    EXPECT_EQ(Ask(std::string("textcolour ") + MainField::Offset), "normal");
}

TEST_F(TakeUpTest, AnotherTransmitterBehindTheSameNameIsReadWhole) {
    ConnectAndRead();
    PullConverter();
    SwapTransmitter();
    const std::size_t from = Requests().size();
    PlugInAgain();
    EXPECT_EQ(Ask("devicechange arrival"), "1");
    ExpectAnotherTransmitter(from);
}

// Whatever the line does, no message floods the screen, the window answers
// between exchanges, "Read" can be unticked and the window closed.
TEST_F(TakeUpTest, ASilentLineNeitherFloodsNorHoldsTheWindow) {
    ConnectAndRead();
    Fault("silence");
    ASSERT_TRUE(WaitForStatusTip(1, R"(Live, no answer for ([3-9]|\d\d) s)"));
    EXPECT_EQ(Ask("count Write"), "0");
    EXPECT_EQ(Ask("count VQ8"), "0");
    EXPECT_TRUE(Ok("alive"));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_EQ(Ask(std::string("check ") + MainField::ReadCheck), "0");
    EXPECT_TRUE(WaitForStatus(1, ""));
    ASSERT_TRUE(Ok("close"));
    EXPECT_TRUE(tool->Wait(std::chrono::seconds(20)).has_value()) << "the tool ends";
}

// A port that comes back while a dialog of the tool is open waits for it.
TEST_F(TakeUpTest, ADialogHoldsTheTakeUpUntilItCloses) {
    ConnectAndRead();
    Fault("hangup@voltagex1");
    ASSERT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    const std::size_t from = Requests().size();
    ASSERT_TRUE(device.Reopen());
    ASSERT_TRUE(port->Retarget(device.SlavePath()));
    ASSERT_TRUE(UseMainWindow());
    // The span is what is tested: two of the tries' periods pass with the
    // dialog open, and nothing reaches the device.
    const auto end = std::chrono::steady_clock::now() + HeldSpan;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(Requests().size(), from) << "nothing while the dialog is open";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    ASSERT_TRUE(Ok("dialog Probe"));
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(Ok("gone Probe"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForStatus(0, Connected));
    EXPECT_EQ(CodesBeyondPolls(from), (std::vector<int>{IdentityCode, SerialCode}));
}

}  // namespace
