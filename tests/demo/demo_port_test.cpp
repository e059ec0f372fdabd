// The demonstration transmitter through the link, on its in-process port:
// the line's pacing, its faults and a pulled converter.
// Natively and, in the Windows suites, under Wine.
#include "core/configuration_values.h"
#include "core/live_values.h"
#include "core/transmitter_connection.h"
#include "demo/demo_transmitter.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A connect as the window makes it: the identity, the 11 values and a poll.
constexpr std::uint64_t ConnectBytes = 158;
constexpr double ConnectLineMilliseconds = 164.6;
constexpr double Tolerance = 0.02;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

class DemoOnLink : public testing::Test {
protected:
    void SetUp() override {
        link.SetPortMaker(&demo);
        ASSERT_TRUE(link.Open(DemoPortName));
    }

    DemoTransmitter demo;
    TransmitterLink link;
};

// The line's own account is the requirement's measure: a byte takes 1.0417 ms
// from when it could start, an answer starts when its request has arrived.
// It does not grow with the load of the machine, which only makes the
// reading thread wake later: that is counted apart (lateReads), and the
// wall-clock time of the connect, which holds both, is printed. A port that
// did not wait for its deadlines would show less wall-clock time than line
// time.
TEST_F(DemoOnLink, AConnectsBytesTakeTheLinesTime) {
    demo.ResetLineUse();
    const Clock::time_point start = Clock::now();
    const Connection connection = ConnectTransmitter(link, DemoPortName);
    ASSERT_EQ(connection.outcome, ConnectOutcome::Connected);
    DeviceConfiguration device;
    EXPECT_TRUE(ReadValues(link, ConnectReads, device).empty());
    const LiveValues live = PollLiveValues(link);
    const double wall = Milliseconds(Clock::now() - start);
    EXPECT_TRUE(live.voltage && live.value && live.ratioPercent);

    const DemoLineUse use = demo.LineUse();
    const double line = Milliseconds(use.busy);
    std::printf("connect, %llu bytes: line %.2f ms (%.2f ms expected), wall clock %.2f ms, "
                "%u reads woken %.2f ms after their last byte in all\n",
                static_cast<unsigned long long>(use.bytes), line, ConnectLineMilliseconds, wall, use.reads,
                Milliseconds(use.lateReads));
    EXPECT_EQ(use.bytes, ConnectBytes);
    EXPECT_NEAR(line, ConnectLineMilliseconds, ConnectLineMilliseconds * Tolerance);
    EXPECT_GE(wall, line * (1.0 - Tolerance)) << "no faster than the line";
    EXPECT_EQ(link.Counts().answered, 15u);
}

struct FaultCase {
    const char* name;
    DemoFault fault;
    TransactionOutcome outcome;
};

class DemoFaults : public DemoOnLink, public testing::WithParamInterface<FaultCase> {};

// Each fault until it is cleared, the link's time-out included; after it the
// same link is answered again.
TEST_P(DemoFaults, FailEveryRequestUntilCleared) {
    demo.SetFault(GetParam().fault);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Clock::time_point start = Clock::now();
        std::uint8_t probe = 9;
        EXPECT_FALSE(GetProbeType(link, probe));
        EXPECT_EQ(probe, 9) << "left as it was";
        EXPECT_EQ(link.Counts().lastFailure, GetParam().outcome);
        if (GetParam().outcome == TransactionOutcome::NoAnswer) {
            EXPECT_GE(Milliseconds(Clock::now() - start), 200.0) << "the link's read time-out";
        }
    }
    EXPECT_EQ(link.Counts().failedInARow, 2u);
    demo.SetFault(DemoFault::None);
    std::uint8_t probe = 9;
    EXPECT_TRUE(GetProbeType(link, probe));
    EXPECT_EQ(probe, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, DemoFaults,
                         testing::Values(FaultCase{"NoAnswer", DemoFault::NoAnswer, TransactionOutcome::NoAnswer},
                                         FaultCase{"DamagedAnswer", DemoFault::DamagedAnswer,
                                                   TransactionOutcome::BadChecksum}),
                         ByName());

// As a pulled USB converter: the link finds its port lost and closes it,
// the port is missing until the converter is back, and the transmitter
// then has the values it had.
TEST_F(DemoOnLink, APulledConverterLosesThePortUntilItIsBack) {
    float depth = 1.25f;
    ASSERT_TRUE(SetDepth(link, depth));
    demo.SetFault(DemoFault::ConverterPulledOut);
    std::uint8_t probe = 0;
    EXPECT_FALSE(GetProbeType(link, probe));
    EXPECT_EQ(link.Counts().lastFailure, TransactionOutcome::PortLost);
    EXPECT_TRUE(link.PortLost());
    EXPECT_EQ(link.Loss().kind, SerialLossKind::HungUp);
    EXPECT_FALSE(link.IsOpen());

    EXPECT_FALSE(link.Open(DemoPortName));
    EXPECT_EQ(link.OpenError(), SerialOpenError::Missing);

    demo.SetFault(DemoFault::None);
    ASSERT_TRUE(link.Open(DemoPortName));
    float depthRead = 0.0f;
    ASSERT_TRUE(GetDepth(link, depthRead));
    EXPECT_EQ(depthRead, 1.25f);
}

}  // namespace
