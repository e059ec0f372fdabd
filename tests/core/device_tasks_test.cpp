// The device tasks of both front ends over a real pseudo-terminal, against
// the transmitter simulator: what each asks in which order, and which
// request failed how.
#include "core/configuration_values.h"
#include "core/damping_hold.h"
#include "core/live_values.h"
#include "core/probe_change.h"
#include "core/request_failure.h"
#include "core/transmitter_connection.h"
#include "core/unconfirmed_write.h"
#include "core/value_writes.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "sim/simulator.h"

#include "tests/support/param_name.h"
#include "tests/support/request_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the device tasks against a simulated transmitter and checks what each returns together with
// the request codes that reached the device. A test sets values or queues faults first, then calls
// the task on the open link, then looks at RequestCodes or the simulator's model. The codes add up
// over the whole test, so a test with two calls sees the requests of both in one list. Opening the
// link sends nothing, which is why a list can be expected to be empty.
class DeviceTasks : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
    }
    // The text names the kind of fault, the request it hits and, after x, how many of those
    // requests: "nak@dampingx2" refuses two. Faults add up, so a test may queue several.
    void Fault(const char* text) {
        const auto fault = sim::ParseFault(text);
        ASSERT_TRUE(fault.has_value()) << text;
        device.AddFault(*fault);
    }

    sim::Simulator device;
    TransmitterLink link;
};

struct FailureCase {
    const char* name;
    const char* fault;
    const char* text;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time, next to the one in DeviceTasks.
class ReadFailures : public DeviceTasks, public testing::WithParamInterface<FailureCase> {};

TEST_P(ReadFailures, NameTheRequestAndHowItFailed) {
    Fault(GetParam().fault);
    DeviceConfiguration read;
    std::vector<ConfigurationValue> told;
    // The callback hears of each value with its outcome while the reads go on, and the returned
    // list holds the failures alone. Both must name the offset and nothing else.
    const std::vector<ValueReadFailure> failures =
        ReadValues(link, LoadReads, read, [&told](ConfigurationValue value, bool answered) {
            if (!answered) told.push_back(value);
        });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].value, ConfigurationValue::Offset);
    EXPECT_EQ(told, std::vector<ConfigurationValue>{ConfigurationValue::Offset});
    EXPECT_EQ(FailureText(failures[0].failure), GetParam().text);
    // The others were read on.
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{35, 43, 45, 44, 48, 49, 50, 46, 47}));
    // The slope is asked right after the failed offset, so its value shows that the later answers
    // were still matched to their own requests.
    EXPECT_EQ(read.slope, -59.16f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFailures,
                         testing::Values(FailureCase{"Silence", "silence@offsetx1", "the offset request: no answer"},
                                         FailureCase{"Nak", "nak@offsetx1", "the offset request: NAK"},
                                         FailureCase{"Checksum", "checksum@offsetx1", "the offset request: bad checksum"},
                                         FailureCase{"Length", "length@offsetx1", "the offset request: wrong length"}),
                         ByName());

TEST_F(DeviceTasks, APulledConverterFailsItsRequestAndSendsNoOther) {
    Fault("hangup@offsetx1");
    DeviceConfiguration read;
    const std::vector<ValueReadFailure> failures = ReadValues(link, LoadReads, read);
    // LoadReads has nine requests and the offset is the fifth: four were answered, the offset went
    // out and was lost, and the remaining four were never sent but are still reported, which makes
    // five.
    ASSERT_EQ(failures.size(), 5u);
    EXPECT_TRUE(failures[0].failure.sent);
    EXPECT_EQ(FailureText(failures[0].failure), "the offset request: the converter was removed");
    // The text is the same for both kinds of failure, so only this flag tells a request that was
    // lost on the way from one that never left.
    EXPECT_FALSE(failures[1].failure.sent);
    EXPECT_EQ(FailureText(failures[1].failure), "the slope request: the converter was removed");
    EXPECT_EQ(WriteFailureOf(failures[1].failure), WriteFailure::PortLost);
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{35, 43, 45, 44, 48}));
}

TEST_F(DeviceTasks, UnansweredReadsAreNamedInOneSentence) {
    Fault("silence@firmwarex1");
    Fault("nak@maxx1");
    DeviceConfiguration read;
    // SaveReads also asks for the identity, which LoadReads leaves out. The two faults lie apart
    // in the list, and the sentence must join both names.
    const std::vector<ValueReadFailure> failures = ReadValues(link, SaveReads, read);
    EXPECT_EQ(UnansweredReadsText(failures), "The transmitter did not answer when its firmware and max were read.");
    EXPECT_EQ(read.identity, "VQ8");
}

TEST_F(DeviceTasks, NothingGoesOutOnAClosedPort) {
    link.Close();
    DeviceConfiguration wanted;
    wanted.offset = 1.5f;
    DeviceConfiguration echoed;
    const WriteOutcome outcome = WriteValue(link, WritableValue::Offset, wanted, echoed);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_FALSE(outcome.failure.sent);
    EXPECT_EQ(FailureText(outcome.failure), "the set offset request: no port open");
    // A port that was closed beforehand is NotConnected; one that disappears during a request is
    // PortLost, as in the hangup test.
    EXPECT_EQ(WriteFailureOf(outcome.failure), WriteFailure::NotConnected);
    EXPECT_EQ(RequestCodes(device), std::vector<int>{});
}

TEST_F(DeviceTasks, AWriteGivesTheEchoAndWhetherItIsWhatWasAsked) {
    Fault("echo@slopex1");
    DeviceConfiguration wanted;
    wanted.slope = -58.0f;
    wanted.damping = 4;
    DeviceConfiguration echoed;
    // Confirmed says only that an answer came. Whether the device took the figure asked for is a
    // separate question, which EchoMatches answers for one value at a time.
    ASSERT_TRUE(WriteValue(link, WritableValue::Slope, wanted, echoed).confirmed);
    EXPECT_NE(echoed.slope, -58.0f);
    EXPECT_FALSE(EchoMatches(WritableValue::Slope, wanted, echoed));
    ASSERT_TRUE(WriteValue(link, WritableValue::Damping, wanted, echoed).confirmed);
    EXPECT_TRUE(EchoMatches(WritableValue::Damping, wanted, echoed));
    EXPECT_EQ(device.Model().Values().damping, 4);
}

TEST_F(DeviceTasks, AProbeChangeWritesTypeDefaultsAndDateInOrderEachWhateverBecameOfTheOthers) {
    Fault("nak@minx1");
    // The dereference relies on this probe type having defaults.
    const ProbeChange change = ChangeProbeType(link, ProbeRedox, *ProbeDefaultsOf(ProbeRedox));
    // Six writes go out although the fourth, min, is refused. It then appears in failures and is
    // left out of confirmed, which otherwise keeps the order of sending.
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{43, 48, 49, 46, 47, 45}));
    EXPECT_FALSE(change.Complete());
    ASSERT_EQ(change.failures.size(), 1u);
    EXPECT_EQ(change.failures[0].value, WritableValue::Min);
    const std::vector<WritableValue> confirmed = {WritableValue::ProbeType, WritableValue::Offset, WritableValue::Slope,
                                                  WritableValue::Max, WritableValue::CalibrationDate};
    EXPECT_EQ(change.confirmed, confirmed);
    EXPECT_EQ(change.echoed.probeType, ProbeRedox);
    // The change ends by writing a zero date, so the date of a calibration made with the former
    // probe does not stay in the device.
    EXPECT_EQ(change.echoed.calibrationDate, 0u);
}

TEST_F(DeviceTasks, DampingHeldAtZeroAndSetBackWithThreeAttempts) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    // Reads the damping, keeps it as saved and then writes 0; the returned hold is what
    // RestoreDamping needs to put the 5 back.
    const DampingHold hold = HoldDampingAtZero(link);
    EXPECT_TRUE(hold.read);
    EXPECT_EQ(hold.saved, 5);
    EXPECT_TRUE(hold.zeroed);
    EXPECT_EQ(device.Model().Values().damping, 0);
    // Two refusals use up two of the three attempts and the third succeeds. With three refusals
    // below, no attempt is left and the restore fails.
    Fault("nak@dampingx2");
    std::uint8_t echo = 0;
    EXPECT_TRUE(RestoreDamping(link, hold, echo));
    EXPECT_EQ(echo, 5);
    Fault("nak@dampingx3");
    EXPECT_FALSE(RestoreDamping(link, hold, echo));
}

TEST_F(DeviceTasks, NoDampingToHoldWritesNothing) {
    const DampingHold hold = HoldDampingAtZero(link);
    EXPECT_EQ(hold.saved, 0);
    EXPECT_FALSE(hold.zeroed);
    std::uint8_t echo = 0;
    // With a saved damping of 0 nothing was zeroed, so there is nothing to put back: the restore
    // succeeds without a request, and the one read, 44, stays the only code.
    EXPECT_TRUE(RestoreDamping(link, hold, echo));
    EXPECT_EQ(RequestCodes(device), std::vector<int>{44});
}

TEST_F(DeviceTasks, APollReadsValueAndRatioOnlyAfterAVoltage) {
    Fault("silence@voltagex1");
    const LiveValues silent = PollLiveValues(link);
    EXPECT_FALSE(silent.voltage.has_value());
    ASSERT_EQ(silent.failures.size(), 1u);
    EXPECT_EQ(FailureText(silent.failures[0]), "the voltage request: no answer");
    const LiveValues answered = PollLiveValues(link);
    EXPECT_TRUE(answered.voltage && answered.value && answered.ratioPercent);
    // The silent poll stops after its voltage request, 36; the answered one goes on to 37 and 38.
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{36, 36, 37, 38}));
}

struct ConnectCase {
    const char* name;
    const char* identity;  // null: the simulator's own
    const char* fault;     // null: none
    ConnectOutcome outcome;
    // Whether the link must still be open after the attempt.
    bool open;
};

class Connects : public DeviceTasks, public testing::WithParamInterface<ConnectCase> {};

TEST_P(Connects, AskTheIdentityOnceAndKeepOnlyACompatiblePortOpen) {
    // SetUp has opened the link already, but ConnectTransmitter is to open the port itself.
    link.Close();
    if (GetParam().identity != nullptr) {
        ASSERT_TRUE(device.SetValue("identity", GetParam().identity));
    }
    if (GetParam().fault != nullptr) Fault(GetParam().fault);
    const Connection connection = ConnectTransmitter(link, device.SlavePath());
    EXPECT_EQ(connection.outcome, GetParam().outcome);
    EXPECT_EQ(link.IsOpen(), GetParam().open);
    // One request even in the Silent row, whose fault has no count: a missing answer is not
    // followed by a second try.
    EXPECT_EQ(RequestCodes(device), std::vector<int>{33});
}

INSTANTIATE_TEST_SUITE_P(Cases, Connects,
                         testing::Values(ConnectCase{"Compatible", nullptr, nullptr, ConnectOutcome::Connected, true},
                                         ConnectCase{"OlderIdentity", "TK9D53", nullptr, ConnectOutcome::Connected, true},
                                         ConnectCase{"Foreign", "XY12", nullptr, ConnectOutcome::Incompatible, false},
                                         ConnectCase{"Silent", nullptr, "silence@identity", ConnectOutcome::Silent, false}),
                         ByName());

TEST_F(DeviceTasks, AConnectToAMissingPortSaysWhy) {
    const Connection connection = ConnectTransmitter(link, "/dev/no-such-vq8-port");
    // Differs from Silent, where the port did open but the identity got no answer; only here is
    // openError the reason.
    EXPECT_EQ(connection.outcome, ConnectOutcome::NotOpened);
    EXPECT_EQ(connection.openError, SerialOpenError::Missing);
}

}  // namespace
