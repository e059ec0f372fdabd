// The link and its command set over a real pseudo-terminal, against the
// transmitter simulator.
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "sim/simulator.h"

#include "tests/support/param_name.h"
#include "tests/support/request_codes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Upper bound for each wait on the simulator's trace. The waits are asserted, so a device that
// never gets there ends the case instead of hanging it.
constexpr auto EventDeadline = 5s;

// Gives each case a simulator of its own and a link already open on it. The link is declared after
// the device and is therefore destroyed first, while the terminal it has open still exists.
class LinkWithSimulator : public testing::Test {
protected:
    void SetUp() override {
        // The device has to run before its path is asked for; a failure here keeps the test body
        // from running at all.
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
    }

    // A text that does not parse fails with that text in the message, and the return inside
    // ASSERT_TRUE keeps the empty optional from being dereferenced.
    void Fault(const char* text) {
        auto fault = sim::ParseFault(text);
        ASSERT_TRUE(fault.has_value()) << text;
        device.AddFault(*fault);
    }


    sim::Simulator device;
    TransmitterLink link;
};

TEST_F(LinkWithSimulator, ConnectReadsTheWholeConfiguration) {
    // Every value set here differs from the zero its variable starts with below, so a getter that
    // reports success without writing is caught. The floats are exact in binary, which lets them
    // be compared with EXPECT_EQ.
    ASSERT_TRUE(device.SetValue("identity", "TK9D53"));
    ASSERT_TRUE(device.SetValue("serial", "-17"));
    ASSERT_TRUE(device.SetValue("output", "2"));
    ASSERT_TRUE(device.SetValue("probe", "3"));
    ASSERT_TRUE(device.SetValue("date", "2024-03-15"));
    ASSERT_TRUE(device.SetValue("damping", "7"));
    ASSERT_TRUE(device.SetValue("offset", "1.5"));
    ASSERT_TRUE(device.SetValue("slope", "-57.25"));
    ASSERT_TRUE(device.SetValue("depth", "2.5"));
    ASSERT_TRUE(device.SetValue("min", "1"));
    ASSERT_TRUE(device.SetValue("max", "12"));

    const std::optional<std::string> identity = Identity(link);
    ASSERT_TRUE(IsCompatibleIdentity(identity)) << identity.value_or("(none)");
    std::uint16_t firmware = 0;
    std::int32_t serial = 0;
    std::uint8_t output = 0, probe = 0, damping = 0;
    std::uint32_t date = 0;
    float offset = 0, slope = 0, depth = 0, min = 0, max = 0;
    EXPECT_TRUE(FirmwareVersion(link, firmware));
    EXPECT_TRUE(SerialNumber(link, serial));
    EXPECT_TRUE(GetOutputType(link, output));
    EXPECT_TRUE(GetProbeType(link, probe));
    EXPECT_TRUE(GetCalibrationDate(link, date));
    EXPECT_TRUE(GetDamping(link, damping));
    EXPECT_TRUE(GetOffset(link, offset));
    EXPECT_TRUE(GetSlope(link, slope));
    EXPECT_TRUE(GetDepth(link, depth));
    EXPECT_TRUE(GetMin(link, min));
    EXPECT_TRUE(GetMax(link, max));

    EXPECT_EQ(identity, "TK9D53");
    EXPECT_EQ(firmware, 0x0103);
    EXPECT_EQ(serial, -17);
    EXPECT_EQ(output, 2);
    EXPECT_EQ(probe, ProbeOxygen);
    // The date arrives with its decimal digits as hex digits: 2024-03-15 reads 0x20240315.
    EXPECT_EQ(date, 0x20240315u);
    EXPECT_EQ(damping, 7);
    EXPECT_EQ(offset, 1.5f);
    EXPECT_EQ(slope, -57.25f);
    EXPECT_EQ(depth, 2.5f);
    EXPECT_EQ(min, 1.0f);
    EXPECT_EQ(max, 12.0f);
    // One code for each of the twelve calls, in call order and not in numeric order: the date (45)
    // was asked before the damping (44). A repeated or additional request would lengthen the list.
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{33, 34, 35, 42, 43, 45, 44, 48, 49, 50, 46, 47}));
}

TEST_F(LinkWithSimulator, InternalValuesFollowTheDevice) {
    ASSERT_TRUE(device.SetValue("voltage", "-118.32"));
    float voltage = 0, value = 0, ratio = 0;
    ASSERT_TRUE(GetVoltage(link, voltage));
    ASSERT_TRUE(GetValue(link, value));
    ASSERT_TRUE(GetRatio(link, ratio));
    // The expected value and ratio come from the model and not from constants, so the case holds
    // whatever formula the simulator uses.
    sim::TransmitterModel model = device.Model();
    EXPECT_EQ(voltage, -118.32f);
    EXPECT_EQ(value, model.MeasuredValue());
    EXPECT_EQ(ratio, model.Ratio());
}

TEST_F(LinkWithSimulator, LateAnswerIsNotTakenForTheNextRequestOfTheSameWidth) {
    ASSERT_TRUE(device.SetValue("voltage", "123"));
    Fault("delay:300@36x1");
    float voltage = -1.0f;
    EXPECT_FALSE(GetVoltage(link, voltage));
    EXPECT_EQ(voltage, -1.0f);
    // The first trace entry is the request, the second its late answer. Waiting for it makes sure
    // the stale bytes are on their way before the next request goes out; otherwise the case could
    // pass without meeting them.
    ASSERT_TRUE(device.WaitForTrace(2, EventDeadline)) << "the late answer went out";

    float value = -1.0f;
    ASSERT_TRUE(GetValue(link, value));
    // Both answers carry a float, so their length cannot tell them apart; 123 here would be the
    // old voltage.
    EXPECT_NE(value, 123.0f);
    EXPECT_EQ(value, device.Model().MeasuredValue());
}

TEST_F(LinkWithSimulator, SetDampingIsKeptWithinTheDevicesRange) {
    std::uint8_t damping = 45;
    ASSERT_TRUE(SetDamping(link, damping));
    EXPECT_EQ(damping, 30) << "the echo";
    // Cleared so that the 30 below can only come from the second exchange and not from the echo.
    damping = 0;
    ASSERT_TRUE(GetDamping(link, damping));
    EXPECT_EQ(damping, 30);
}

// One fault and what the first set makes of it. Silence leaves one trace entry, the request; the
// other rows leave two.
struct FaultCase {
    const char* name;
    const char* fault;
    bool succeeds;
    std::size_t traceEntries;  // once the device is done with the request
};

// GoogleTest prints a parameter through this overload; without it a failure would show the row as
// raw bytes.
void PrintTo(const FaultCase& row, std::ostream* os) { *os << row.name; }

class LinkUnderFault : public LinkWithSimulator, public testing::WithParamInterface<FaultCase> {};

// The first set meets the fault; a failed one keeps the value. Once the
// device is done with it, the link works again.
TEST_P(LinkUnderFault, FailsCleanlyAndRecovers) {
    Fault(GetParam().fault);
    float offset = 1.5f;
    EXPECT_EQ(SetOffset(link, offset), GetParam().succeeds);
    EXPECT_EQ(offset, 1.5f);
    // In the late and the slowly split rows the set gives up while the device still has bytes to
    // send. Reading back before they are out would mix two exchanges.
    ASSERT_TRUE(device.WaitForTrace(GetParam().traceEntries, EventDeadline));

    float readBack = 0.0f;
    ASSERT_TRUE(GetOffset(link, readBack));
    // This holds for the failing rows too: a false result from SetOffset means the set was not
    // confirmed, not that the device kept its old value.
    EXPECT_EQ(readBack, 1.5f) << "the set took effect on the device";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkUnderFault,
    testing::Values(FaultCase{"Silence", "silence@offsetx1", false, 1},
                    FaultCase{"Nak", "nak@offsetx1", false, 2},
                    FaultCase{"BadChecksum", "checksum@offsetx1", false, 2},
                    FaultCase{"WrongLength", "length@offsetx1", false, 2},
                    FaultCase{"LengthAbove61", "overlong@offsetx1", false, 2},
                    FaultCase{"GarbageFirst", "garbage@offsetx1", false, 2},
                    FaultCase{"SplitUnderTheTimeout", "split:20@offsetx1", true, 2},
                    FaultCase{"SplitOverTheTimeout", "split:300@offsetx1", false, 2},
                    FaultCase{"LateAnswer", "delay:300@offsetx1", false, 2}),
    ByName());

TEST_F(LinkWithSimulator, DifferingEchoReplacesTheValue) {
    // The set sends 1.5 and the device answers 2.5; the read-back shows that the device also
    // stored 2.5, so taking the echo keeps both sides equal.
    Fault("echo@offsetx1");
    float offset = 1.5f;
    ASSERT_TRUE(SetOffset(link, offset));
    EXPECT_EQ(offset, 2.5f);
    float readBack = 0.0f;
    ASSERT_TRUE(GetOffset(link, readBack));
    EXPECT_EQ(readBack, 2.5f);
}

// The hang-up closes the port: nothing more goes out, and only a new Open
// (of a new line) reaches the device again.
TEST_F(LinkWithSimulator, HangUpClosesThePortAndANewLineConnectsAgain) {
    Fault("hangup@identityx1");
    EXPECT_EQ(Identity(link), std::nullopt);
    ASSERT_TRUE(device.WaitForTrace(2, EventDeadline));
    // A closed port together with PortLost tells a loss from an ordinary Close.
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.PortLost());
    EXPECT_EQ(link.Loss().kind, SerialLossKind::HungUp);
    EXPECT_EQ(link.Counts().failed, 1u);
    EXPECT_EQ(link.Counts().lastFailure, TransactionOutcome::PortLost);

    EXPECT_EQ(Identity(link), std::nullopt) << "the line is gone";
    EXPECT_EQ(link.Counts().failed, 1u) << "a request that never went out is no failed exchange";
    ASSERT_TRUE(device.Reopen());
    EXPECT_EQ(device.Trace().size(), 2u) << "nothing was sent after the loss";

    // The path is asked for again because the reopened device has a new line. A successful Open
    // also clears the loss.
    ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
    EXPECT_FALSE(link.PortLost());
    EXPECT_EQ(Identity(link), "VQ8");
    EXPECT_EQ(link.Counts().answered, 1u);
}

}  // namespace
