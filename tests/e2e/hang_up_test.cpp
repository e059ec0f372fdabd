// The line closing under the real program while it polls, and coming back
// on a new pseudo-terminal behind the same COM port.
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// What a dead port may cost the tool: processor time over ten seconds.
constexpr double DeadPortProcessorSeconds = 0.02;
constexpr auto MeasuredSpan = std::chrono::seconds(10);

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

    // Waits until no process of the prefix holds `terminal` open.
    static bool WaitUntilReleased(const std::string& terminal) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (PrefixHoldsOpen(terminal)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
};

// A pulled converter under "Read": the tool closes the port, says so and
// spends no processor time on it; the device got nothing after the request
// that it hung up on.
TEST_F(HangUpTest, AHungUpLineIsClosedAndCostsNoProcessorTime) {
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    const std::string terminal = device.SlavePath();
    ASSERT_TRUE(PrefixHoldsOpen(terminal)) << "the tool holds its port";
    const std::size_t from = device.Trace().size();
    Fault("hangup@voltagex1");
    ASSERT_TRUE(WaitForTraceText(from, "hang-up"));

    EXPECT_TRUE(WaitUntilReleased(terminal)) << "the port is closed";
    EXPECT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    EXPECT_TRUE(WaitForStatusTip(1, R"(Live, no answer since \d\d:\d\d:\d\d)")) << "a time that stands";
    EXPECT_TRUE(WaitForStatus(1, R"(Live, no answer( since \d\d:\d\d:\d\d)?)")) << "whole or short in the part";
    // What the loss changed is painted before the span starts: the span is the dead port's alone.
    ASSERT_TRUE(Ok("paint"));
    const double before = ProcessorSeconds(tool->Pid());
    ASSERT_GE(before, 0.0);
    // The span is what is measured: the processor time it costs.
    std::this_thread::sleep_for(MeasuredSpan);
    const double spent = ProcessorSeconds(tool->Pid()) - before;
    EXPECT_LT(spent, DeadPortProcessorSeconds) << "seconds of processor time in 10 s with a dead port";
    RecordProperty("DeadPortProcessorSeconds", std::to_string(spent));

    const std::vector<sim::TraceEntry> trace = device.Trace();
    ASSERT_GE(trace.size(), from + 2);
    EXPECT_NE(trace.back().text.find("hang-up"), std::string::npos) << "nothing came after the hang-up";
    EXPECT_EQ(trace[trace.size() - 2].bytes, (std::vector<std::uint8_t>{0x01, VoltageCode, 0x00, 0xDB}));
    EXPECT_TRUE(Ok("alive"));
    EXPECT_EQ(Ask(std::string("check ") + MainField::ReadCheck), "1") << "\"Read\" stays as the user left it";
}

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
