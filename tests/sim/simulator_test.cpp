/*
 * Drives a simulator in the same process through a real pseudo-terminal and checks the bytes that
 * come back. A test opens a TerminalClient on the simulator's current path, writes a request
 * frame, compares the answer, and may then look at the trace or the model for what the bytes alone
 * don't show. The simulator serves while the test blocks in its reads, so trace checks first wait
 * for the expected number of entries. The pacing tests build their own simulator because options
 * are given at construction.
 */
#include "sim/simulator.h"

#include "sim/control_command.h"
#include "sim/wire_value.h"
#include "tests/sim/terminal_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using sim::Bytes;
using namespace std::chrono_literals;

// A frame's bytes add up to 0 modulo 256, the last being the checksum: 0x01 + 0x21 + 0x00 + 0xDE =
// 0x100. The second byte is the request code, 0x21 = 33, the number the faults below use.
const Bytes IdentityRequest{0x01, 0x21, 0x00, 0xDE};
const Bytes IdentityAnswer{0x06, 0x08, 'V', 'Q', '8', 0, 0, 0, 0, 0, 0x13};
constexpr auto Generous = 5s;
const Bytes VoltageRequest{0x01, 0x24, 0x00, 0xDB};

// Takes a voltage reading over the terminal, in mV.
float ReadVoltage(TerminalClient& tool) {
    // A failed exchange gives a value far from the voltages used here, so the caller's comparison
    // fails.
    if (!tool.Write(VoltageRequest)) return -1.0e9f;
    const Bytes answer = tool.Read(7);
    if (answer.size() != 7) return -1.0e9f;
    // Bytes 2 to 5 of the 7 are the float; the status and length come before it, the checksum
    // after.
    return sim::DecodeF32(Bytes(answer.begin() + 2, answer.begin() + 6));
}

class SimulatorOnTerminal : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a started simulator.
    void SetUp() override { ASSERT_TRUE(simulator.Start()); }

    sim::Simulator simulator;
};

TEST_F(SimulatorOnTerminal, AnswersTheIdentityOverARealTerminal) {
    ASSERT_EQ(simulator.SlavePath().rfind("/dev/pts/", 0), 0u) << simulator.SlavePath();
    for (int opening = 0; opening < 2; ++opening) {  // the tool closes and reopens the port
        TerminalClient tool(simulator.SlavePath());
        ASSERT_TRUE(tool.IsOpen());
        ASSERT_TRUE(tool.Write(IdentityRequest));
        EXPECT_EQ(tool.Read(IdentityAnswer.size()), IdentityAnswer);
    }
    // Two openings with a request and an answer each make four entries. Having read an answer does
    // not prove that it is in the trace yet.
    ASSERT_TRUE(simulator.WaitForTrace(4, Generous));
    const std::vector<sim::TraceEntry> trace = simulator.Trace();
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0].direction, sim::TraceDirection::Request);
    EXPECT_EQ(trace[0].bytes, IdentityRequest);
    EXPECT_EQ(trace[0].text, "identity?");
    EXPECT_EQ(trace[1].direction, sim::TraceDirection::Answer);
    EXPECT_EQ(trace[1].bytes, IdentityAnswer);
    EXPECT_LE(trace[0].time, trace[1].time);
    // The second argument is the line's time zero; giving the entry's own time prints 0.000 and
    // keeps the expected text fixed.
    EXPECT_EQ(sim::FormatTraceLine(trace[1], trace[1].time),
              "   0.000 << 06 08 56 51 38 00 00 00 00 00 13  identity \"VQ8\"");
}

TEST_F(SimulatorOnTerminal, SkipsWhatItCannotAnswerAndAnswersWhatFollows) {
    TerminalClient tool(simulator.SlavePath());
    // The bad frame adds up to 0x101. Dropping it and the stray 0xFF must not swallow the good
    // request sent in the same write.
    Bytes requests{0xFF, 0x01, 0x21, 0x00, 0xDF};  // garbage, bad checksum
    const Bytes unknown = sim::BuildRequest(39);
    requests.insert(requests.end(), unknown.begin(), unknown.end());  // unknown code
    requests.insert(requests.end(), IdentityRequest.begin(), IdentityRequest.end());
    ASSERT_TRUE(tool.Write(requests));
    EXPECT_EQ(tool.Read(IdentityAnswer.size()), IdentityAnswer) << "nothing came before the identity";
}

TEST_F(SimulatorOnTerminal, SetsValuesByTheDeviceRulesAndPassesFlowControlBytes) {
    TerminalClient tool(simulator.SlavePath());
    // 0x11 and 0x13 are XON and XOFF. With software flow control on, a terminal would act on them
    // instead of passing them, so their return shows that both directions are raw.
    ASSERT_TRUE(tool.Write(sim::BuildRequest(44, {0x11})));
    EXPECT_EQ(tool.Read(4), (Bytes{0x06, 0x01, 0x11, 0xE8}));
    ASSERT_TRUE(tool.Write(sim::BuildRequest(44, {0x13})));
    EXPECT_EQ(tool.Read(4), (Bytes{0x06, 0x01, 0x13, 0xE6}));
    // 31 is over the limit: the device keeps 30 and answers with the value kept, not the one sent.
    ASSERT_TRUE(tool.Write(sim::BuildRequest(44, {31})));
    EXPECT_EQ(tool.Read(4), (Bytes{0x06, 0x01, 30, 0xDB}));
    EXPECT_EQ(simulator.Model().Values().damping, 30);
}

TEST_F(SimulatorOnTerminal, HangsUpAndComesBackOnANewTerminal) {
    // Strikes code 33 once, so the same request is answered after the reopening.
    simulator.AddFault({sim::FaultKind::Hangup, 33, 1});
    const std::string firstPath = simulator.SlavePath();
    {
        TerminalClient tool(firstPath);
        ASSERT_TRUE(tool.Write(IdentityRequest));
        EXPECT_TRUE(tool.Read(1).empty());
        EXPECT_TRUE(tool.Closed());
    }
    ASSERT_TRUE(simulator.WaitForTrace(2, Generous));
    EXPECT_EQ(simulator.Trace()[1].direction, sim::TraceDirection::Event);
    ASSERT_TRUE(simulator.Reopen());
    // The path is asked for again because reopening makes a new terminal.
    TerminalClient tool(simulator.SlavePath());
    ASSERT_TRUE(tool.Write(IdentityRequest));
    EXPECT_EQ(tool.Read(IdentityAnswer.size()), IdentityAnswer);
}

TEST_F(SimulatorOnTerminal, TakesControlLinesWhileServing) {
    TerminalClient tool(simulator.SlavePath());
    const auto apply = [&](const std::string& line) { return sim::ApplyControlLine(simulator, line).ok; };

    ASSERT_TRUE(apply("fault nak@33x1"));
    ASSERT_TRUE(tool.Write(IdentityRequest));
    EXPECT_EQ(tool.Read(3), (Bytes{0x15, 0x00, 0xEB}));

    // This fault is lifted before a request meets it; the intact identity below shows that it is
    // gone.
    ASSERT_TRUE(apply("fault garbage"));
    ASSERT_TRUE(apply("clear"));
    ASSERT_TRUE(apply("set identity=TK9D53"));
    ASSERT_TRUE(tool.Write(IdentityRequest));
    EXPECT_EQ(tool.Read(IdentityAnswer.size()), sim::BuildAnswer(0x06, {'T', 'K', '9', 'D', '5', '3', 0, 0}));

    ASSERT_TRUE(apply("set voltage=10"));
    ASSERT_TRUE(apply("step 25"));
    EXPECT_FLOAT_EQ(ReadVoltage(tool), 35.0f) << "a step without a time comes at once";
    // 600 mV per minute is 10 mV per second, so 200 ms lift 35 mV to about 37 mV.
    ASSERT_TRUE(apply("drift 600"));
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(ReadVoltage(tool), 35.0f) << "drifting up by 10 mV per second";
    ASSERT_TRUE(apply("drift 0"));
    // The step lies 3600 s ahead and the drift is off, so a reading leaves the stored voltage as
    // it is and the two sides can be compared exactly, in whichever order they are evaluated.
    ASSERT_TRUE(apply("step -5@3600"));
    EXPECT_EQ(simulator.Model().Values().voltage, ReadVoltage(tool)) << "neither drifting nor stepped yet";

    for (const char* bad : {"fault bogus", "set colour=red", "set damping", "jump", "clear now", "drift",
                            "drift up", "step", "step 5@", "step x@1"}) {
        const sim::ControlResult result = sim::ApplyControlLine(simulator, bad);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.output.empty()) << bad;
    }
    EXPECT_TRUE(apply("   "));

    const sim::ControlResult reopened = sim::ApplyControlLine(simulator, "reopen");
    ASSERT_TRUE(reopened.ok);
    EXPECT_EQ(reopened.output, simulator.SlavePath());
}

TEST_F(SimulatorOnTerminal, SendsASplitAnswerInTwoPieces) {
    simulator.AddFault({sim::FaultKind::Split, 33, 1, 300});
    TerminalClient tool(simulator.SlavePath());
    // Taken before the write, so the measured span can only be too long and a slow machine cannot
    // fail the lower bound.
    const auto written = sim::Clock::now();
    ASSERT_TRUE(tool.Write(IdentityRequest));
    EXPECT_EQ(tool.Read(2), (Bytes{0x06, 0x08}));
    EXPECT_EQ(tool.Read(9), Bytes(IdentityAnswer.begin() + 2, IdentityAnswer.end()));
    EXPECT_GE(sim::Clock::now(), written + 300ms) << "the rest came after the pause";
}

TEST(SimulatorPacing, TakesLineTimeBothWaysAndTheTurnaround) {
    sim::SimulatorOptions options;
    options.pace = true;
    options.turnaround = 20ms;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.Start());
    TerminalClient tool(simulator.SlavePath());
    const auto written = sim::Clock::now();
    ASSERT_TRUE(tool.Write(IdentityRequest));
    // Read alone to time the first byte; waiting for all eleven would hide when the answer began.
    const Bytes first = tool.Read(1);
    const auto firstCame = sim::Clock::now();
    const Bytes rest = tool.Read(IdentityAnswer.size() - 1);
    EXPECT_EQ(first, Bytes{0x06});
    EXPECT_EQ(rest, Bytes(IdentityAnswer.begin() + 1, IdentityAnswer.end()));
    ASSERT_TRUE(simulator.WaitForTrace(2, Generous));
    const std::vector<sim::TraceEntry> trace = simulator.Trace();
    EXPECT_GE(trace[0].time, written + sim::LineTime(4)) << "four bytes in";
    EXPECT_GE(firstCame, trace[0].time + 20ms + sim::ByteTime) << "turnaround and the first byte out";
    EXPECT_GE(trace[1].time, trace[0].time + 20ms + sim::LineTime(11)) << "turnaround and eleven bytes out";
}

TEST(SimulatorPacing, HoldsTheAnswerForTheConverterLatency) {
    sim::SimulatorOptions options;
    options.pace = true;
    options.latency = 16ms;  // longer than the answer's 11 bytes on the line
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.Start());
    TerminalClient tool(simulator.SlavePath());
    const auto written = sim::Clock::now();
    ASSERT_TRUE(tool.Write(IdentityRequest));
    const Bytes first = tool.Read(1);
    const auto came = sim::Clock::now();
    // The 5 ms deadline is short on purpose: the other ten bytes must already be there, having
    // been held back together with the first.
    EXPECT_EQ(tool.Read(IdentityAnswer.size() - 1, 5ms).size(), IdentityAnswer.size() - 1) << "one chunk";
    EXPECT_EQ(first, Bytes{0x06});
    EXPECT_GE(came, written + sim::LineTime(5) + 16ms) << "four bytes in, one out, then the timer";
    ASSERT_TRUE(simulator.WaitForTrace(2, Generous));
    const std::vector<sim::TraceEntry> trace = simulator.Trace();
    EXPECT_EQ(trace[1].bytes, IdentityAnswer);
    EXPECT_GE(trace[1].time, trace[0].time + sim::ByteTime + 16ms);
}

}  // namespace
