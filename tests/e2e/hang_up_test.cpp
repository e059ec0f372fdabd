// The line closing under the real program while it polls, and coming back
// on a new pseudo-terminal behind the same COM port.
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {


class HangUpTest : public DialogSession {
protected:
    // Waits until a voltage reading from request `first` on has been answered.
    bool WaitForVoltageRequest(std::size_t first) {
        for (std::size_t count = first + 1;; ++count) {
            if (!WaitForRequests(count)) return false;
            std::vector<int> codes = RequestCodes();
            for (std::size_t i = first; i < codes.size(); ++i) {
                if (codes[i] == VoltageCode) return true;
            }
        }
    }
};

TEST_F(HangUpTest, ToolKeepsRunningAndConnectsAgainOnceTheLineIsBack) {
    ASSERT_TRUE(device.SetValue("voltage", "42.5"));
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ASSERT_EQ(Text(MainField::Voltage), "42.500");

    std::size_t from = device.Trace().size();
    ASSERT_TRUE(device.SetValue("voltage", "-3"));
    Fault("hangup@voltagex1");
    ASSERT_TRUE(WaitForTraceText(from, "hang-up")) << "a tick's reading closes the line";
    std::size_t lost = Requests().size();

    // Polling goes on against the closed line: the window answers, its fields stay.
    EXPECT_TRUE(Ok("alive"));
    EXPECT_EQ(Text(MainField::Voltage), "42.500");
    EXPECT_EQ(Text(MainField::Converter), "VQ8");
    EXPECT_EQ(Ask(std::string("check ") + MainField::ReadCheck), "1");

    // Choosing the port while the line is gone fails quietly.
    Connect();
    EXPECT_EQ(Text(MainField::Converter), "");
    EXPECT_EQ(Requests().size(), lost) << "nothing reaches the device";
    EXPECT_TRUE(Ok("alive"));

    // Back on a new terminal: choosing the port again connects, and the
    // timer, still on, polls the device again.
    ASSERT_TRUE(device.Reopen());
    ASSERT_TRUE(port->Retarget(device.SlavePath()));
    ASSERT_TRUE(device.SetValue("serial", "300003"));
    Connect();
    EXPECT_EQ(Text(MainField::Converter), "VQ8");
    EXPECT_EQ(Text(MainField::Serial), "300003");
    EXPECT_EQ(Text(MainField::Voltage), "-3.000");
    std::size_t connected = Requests().size();
    ASSERT_TRUE(device.SetValue("voltage", "7.25"));
    ASSERT_TRUE(WaitForVoltageRequest(connected)) << "a tick after the return";
    ASSERT_TRUE(Ok("alive"));
    EXPECT_EQ(Text(MainField::Voltage), "7.250");
    for (const DeviceRequest& request : Requests()) EXPECT_TRUE(request.data.empty()) << "no write";
}

}  // namespace
