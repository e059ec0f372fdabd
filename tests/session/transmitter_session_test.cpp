// The session's rules for a line's faults, natively: the simulator in
// process on a real pseudo-terminal (reached through a link of the test's,
// so that a converter put back is a new terminal behind the same name) and a
// clock the test sets. What the session tells its view and its history is
// recorded and compared; the window shows what the view is told.
#include "session/transmitter_session.h"

#include "demo/demo_transmitter.h"
#include "link/transmitter_commands.h"
#include "sim/simulator.h"
#include "tests/support/param_name.h"
#include "tests/support/request_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The codes are cast to int because RequestCodes gives a device's request log as plain integers,
// so a test can compare a whole sequence, order included, in one vector comparison.
constexpr int IdentityCode = static_cast<int>(Command::Identity);
constexpr int SerialCode = static_cast<int>(Command::SerialNumber);
constexpr int VoltageCode = static_cast<int>(Command::Voltage);
constexpr int ValueCode = static_cast<int>(Command::Value);
constexpr int RatioCode = static_cast<int>(Command::Ratio);
constexpr int OffsetCode = static_cast<int>(Command::Offset);
// The requests of a whole connect after the identity, its poll last.
const std::vector<int> WholeRead{34, 35, 42, 43, 45, 44, 48, 49, 50, 46, 47, VoltageCode, ValueCode, RatioCode};

// The two times move independently. Advancing `seconds` drives periods and ages, while `local`
// supplies the time of day in texts, so a poll 4 s later still says "since 10:31:05" unless the
// test also changes `local`.
class SetClock final : public SessionClock {
public:
    double Seconds() const override { return seconds; }
    TimeStamp LocalTime() const override { return local; }

    double seconds = 5000.0;
    TimeStamp local{2026, 12, 21, 10, 31, 5, 120, 60};
};

// What the session told its view.
class RecordingView final : public SessionView {
public:
    // The callbacks append in the order they are called, so back() is the newest call. Clearing a
    // list before an action leaves just what that action told the view.
    void ConnectionChanged() override { ++connectionChanges; }
    // Offset and damping are recorded and other values are dropped. The offset is kept as
    // WritableValueText formats it, so a test compares the text a user would read, such as
    // "1.235", and not a float.
    void ShowValue(ConfigurationValue value, const DeviceConfiguration& device) override {
        if (value == ConfigurationValue::Offset) offsetShown.push_back(WritableValueText(WritableValue::Offset, device));
        if (value == ConfigurationValue::Damping) dampingShown.push_back(static_cast<int>(device.damping));
    }
    void ClearValue(ConfigurationValue value) override { cleared.push_back(value); }
    // The reading is left out on purpose: the tests check which fields were shown and in which
    // order, not their numbers.
    void ShowLiveValue(LiveValue value, float /*reading*/) override { liveShown.push_back(value); }
    void PollingChanged(bool on) override { polling.push_back(on); }
    void Incompatible(const std::string& identity) override { incompatible.push_back(identity); }
    void PortChosenAgain(const std::string& port) override { chosenAgain.push_back(port); }

    int connectionChanges = 0;
    std::vector<std::string> offsetShown;
    std::vector<int> dampingShown;
    std::vector<ConfigurationValue> cleared;
    std::vector<LiveValue> liveShown;
    std::vector<bool> polling;
    std::vector<std::string> incompatible;
    std::vector<std::string> chosenAgain;
};

// Each kind of event has its own list, filled through the overloads of Keep. The events are
// copied, so a test can inspect them long after the call that delivered them.
class RecordingHistory final : public HistorySink {
public:
    void Keep(const VisitEvent& visit) override { visits.push_back(visit); }
    void Keep(const WriteEventRecord& write) override { writes.push_back(write); }
    void Keep(const CalibrationEvent& calibration) override { calibrations.push_back(calibration); }

    std::vector<VisitEvent> visits;
    std::vector<WriteEventRecord> writes;
    std::vector<CalibrationEvent> calibrations;
};

// Each test drives the session as a front end would. Requests travel through the link to the
// simulator's terminal, where faults added to `device` strike them. The outcome is then read from
// three sides: the session's texts and flags, the lists in `view` and `history`, and the
// simulator's request log.
class SessionFaults : public testing::Test {
protected:
    // The device has to be started before its terminal can be linked, and the view and history are
    // attached before a test connects, so that nothing the connect reports is missed. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(device.Start());
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a
        // pointer to a literal. A folder of its own for each test keeps tests running at the same
        // time from sharing a link name.
        char pattern[] = "/tmp/vq8-session-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        port = folder + "/ttyVQ8";
        PointPortAtDevice();
        session.SetView(&view);
        session.SetHistory(&history);
    }
    void TearDown() override {
        // TearDown runs before any member is destroyed. Closing here ends the use of a port while
        // everything behind it still exists, including the `demo` of DemoSession, which as a
        // member of the derived class is destroyed before the session.
        session.Link().Close();
        std::filesystem::remove_all(folder);
    }

    // The port's name leads to the simulator's terminal of now.
    void PointPortAtDevice() {
        // create_symlink throws if the name exists, so the old link goes first. remove takes away
        // the link itself and not the terminal it leads to, and a name that is not there yet, as
        // in SetUp, is no error.
        std::filesystem::remove(port);
        std::filesystem::create_symlink(device.SlavePath(), port);
    }
    // The text names a kind of fault and, after the @, the request it strikes, as in
    // "nak@damping". Plain "silence" names no request and keeps the polls unanswered until
    // ClearFaults.
    void Fault(const char* text) {
        const auto fault = sim::ParseFault(text);
        ASSERT_TRUE(fault.has_value()) << text;
        device.AddFault(*fault);
    }
    // Connected with every value read and "Read" on.
    void ConnectAndRead() {
        // An ASSERT that fails in a helper like this one returns from the helper and not from the
        // test that called it, so the first failure reported is the one to look at.
        ASSERT_EQ(session.Connect(port).connection.outcome, ConnectOutcome::Connected);
        // Switching reading on polls at once, without waiting for a tick. The tests rely on this:
        // after this line the live values have been read a second time, the first being the poll
        // that ends the connect.
        session.SetReading(true);
        ASSERT_EQ(session.Texts().state, port + ": VQ8 100001");
    }
    // The converter pulled under a poll: the port is closed as lost.
    void HangUpUnderAPoll() {
        // The session must be connected. It learns of the hang-up from the failing request, which
        // is why a poll is needed before Lost() turns true.
        Fault("hangup@voltagex1");
        session.Poll();
        ASSERT_TRUE(session.Lost());
    }
    // Put back: a new terminal behind the same name.
    void PutBack() {
        // Reopen comes first because SlavePath must give the new terminal. Until the link is
        // renewed, the port's name leads to the old one and a take-up fails.
        ASSERT_TRUE(device.Reopen());
        PointPortAtDevice();
    }
    // The period since the last try, then the tick that finds a try due.
    bool TickAfter(double seconds) {
        // Tick only reports that a try is due. The try itself is the separate call TakeUp, which
        // the test makes as a front end would, so it can check what happens between the two.
        clock.seconds += seconds;
        return session.Tick();
    }
    // The log grows at its end, so its size noted before an action is the index of the action's
    // first request: with 15 noted and 17 now, this returns the last two. `first` must not exceed
    // the present size. The named copy matters because both iterators must come from the same
    // vector.
    std::vector<int> CodesFrom(std::size_t first) const {
        const std::vector<int> codes = RequestCodes(device);
        return {codes.begin() + static_cast<long>(first), codes.end()};
    }

    sim::Simulator device;
    std::string folder;
    std::string port;
    SetClock clock;
    RecordingView view;
    RecordingHistory history;
    TransmitterSession session{clock};
};

TEST_F(SessionFaults, AConnectReadsEverythingPollsOnceAndKeepsOneVisit) {
    ASSERT_TRUE(device.SetValue("offset", "1.235"));
    const ConnectReport report = session.Connect(port);
    EXPECT_EQ(report.connection.outcome, ConnectOutcome::Connected);
    // Identity plus the 14 codes of WholeRead makes 15 requests in a fixed order. A value added to
    // the connect, or read in another place, has to be changed in WholeRead too. The closing
    // voltage, value and ratio come without SetReading.
    std::vector<int> expected{IdentityCode};
    expected.insert(expected.end(), WholeRead.begin(), WholeRead.end());
    EXPECT_EQ(RequestCodes(device), expected);
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
    EXPECT_EQ(session.Texts().errors, "0 errors");
    EXPECT_TRUE(session.Connected());
    EXPECT_TRUE(session.FieldsCurrent());
    EXPECT_EQ(view.offsetShown, std::vector<std::string>{"1.235"});
    EXPECT_EQ(session.KnownText(WritableValue::Offset), "1.235");
    ASSERT_EQ(history.visits.size(), 1u);
    EXPECT_EQ(history.visits[0].serialNumber, 100001);
    EXPECT_EQ(history.visits[0].place.port, port);
    EXPECT_EQ(session.HistorySerial(), 100001);
}

TEST_F(SessionFaults, AnotherIdentityIsNoConnectAndItsFieldsAreEmptied) {
    ASSERT_TRUE(device.SetValue("identity", "XY12"));
    const ConnectReport report = session.Connect(port);
    EXPECT_EQ(report.connection.outcome, ConnectOutcome::Incompatible);
    EXPECT_EQ(view.incompatible, std::vector<std::string>{"XY12"});
    // The comparison is exact: these three fields are emptied, in this order, and no others. No
    // visit is kept, since a device of another identity does not count as connected.
    EXPECT_EQ(view.cleared,
              (std::vector<ConfigurationValue>{ConfigurationValue::Identity, ConfigurationValue::Firmware,
                                               ConfigurationValue::SerialNumber}));
    EXPECT_EQ(session.Texts().state, "Not connected");
    EXPECT_FALSE(session.FieldsCurrent());
    EXPECT_TRUE(history.visits.empty());
}

// A fault under a poll: what the state and the live values' part say, which
// fields are stale, and that the next answer ends it.
struct PollFaultCase {
    const char* name;
    const char* fault;
    bool lost;
    std::vector<LiveValue> stale;
    const char* errorsTip;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. With it, a failing case prints its name instead of the raw bytes of the struct.
void PrintTo(const PollFaultCase& row, std::ostream* os) { *os << row.name; }

class PollFaults : public SessionFaults, public testing::WithParamInterface<PollFaultCase> {};

TEST_P(PollFaults, TellTheStateGreyTheFieldsAndTheNextAnswerEndsIt) {
    const PollFaultCase& row = GetParam();
    ConnectAndRead();
    Fault(row.fault);
    // ConnectAndRead ended with an answered poll, so moving 4 s before the failing one makes the
    // live text say "no answer for 4 s". The time of day stays put, hence "since 10:31:05".
    clock.seconds += 4.0;
    view.liveShown.clear();
    session.Poll();
    const StatusTexts texts = session.Texts();
    EXPECT_EQ(texts.errors, "1 error");
    EXPECT_EQ(texts.errorsTip, row.errorsTip);
    // A stale field keeps the text it had; the others show the poll's.
    std::vector<LiveValue> answered;
    // The fields are walked in the order a poll asks for them, so `answered` can be compared
    // directly with what the view was shown. For the Nak case `stale` holds Value, which leaves
    // Voltage and Ratio.
    for (const LiveValue field : {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio}) {
        const bool expected = std::find(row.stale.begin(), row.stale.end(), field) != row.stale.end();
        EXPECT_EQ(session.Stale(field), expected) << static_cast<int>(field);
        if (!expected) answered.push_back(field);
    }
    EXPECT_EQ(view.liveShown, answered);
    // A lost port cannot recover by clearing faults, as it needs a new terminal and a take-up, so
    // this case ends here and skips the recovery below.
    if (row.lost) {
        EXPECT_EQ(texts.state, port + ": converter removed");
        EXPECT_EQ(texts.live, "Live, no answer since 10:31:05");
        EXPECT_EQ(view.polling.back(), false) << "no poll on a closed port";
        EXPECT_FALSE(session.FieldsCurrent());
        EXPECT_FALSE(session.Link().IsOpen());
        return;
    }
    EXPECT_TRUE(session.FieldsCurrent()) << "the fields keep their device";
    // On an open port, three stale fields mean that the voltage request failed by silence or wrong
    // length. Both are worded as "no answer", and the kind of error is told apart only in the
    // errors tip.
    if (row.stale.size() == 3) {
        EXPECT_EQ(texts.state, port + ": no answer since 10:31:05");
        EXPECT_EQ(texts.live, "Live, no answer for 4 s");
    }
    device.ClearFaults();
    // The time of day moves to 10:31:09 while `seconds` stands still, so the age of the new answer
    // has to come out as 0.0 s.
    clock.local.second = 9;
    session.Poll();
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
    EXPECT_EQ(session.Texts().live, "Live, 0.0 s ago");
    for (const LiveValue field : {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio}) {
        EXPECT_FALSE(session.Stale(field));
    }
}

// A silent or wrongly long answer to voltage, the first request, makes the three fields stale but
// counts as one error. A NAK to value costs that field alone, and ratio after it is still
// answered.
INSTANTIATE_TEST_SUITE_P(
    Cases, PollFaults,
    testing::Values(
        PollFaultCase{"Silence", "silence@voltagex1", false,
                      {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio},
                      "Last error: no answer (voltage)"},
        PollFaultCase{"Nak", "nak@valuex1", false, {LiveValue::Value}, "Last error: NAK (value)"},
        PollFaultCase{"DamagedAnswer", "checksum@ratiox1", false, {LiveValue::Ratio},
                      "Last error: bad checksum (ratio)"},
        PollFaultCase{"WrongLength", "length@voltagex1", false,
                      {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio},
                      "Last error: wrong length (voltage)"},
        PollFaultCase{"HungUp", "hangup@voltagex1", true,
                      {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio},
                      "Last error: port lost (voltage)"}),
    ByName());

// A write the device does not confirm: the field goes back to the value it
// last confirmed, and the history keeps the write with the value before and why.
struct WriteFaultCase {
    const char* name;
    const char* fault;  // null: the converter was pulled before the write
    WriteFailure failure;
    const char* historyFailure;
    bool sent;
};

void PrintTo(const WriteFaultCase& row, std::ostream* os) { *os << row.name; }

class WriteFaults : public SessionFaults, public testing::WithParamInterface<WriteFaultCase> {};

TEST_P(WriteFaults, PutTheFieldBackAndKeepWhy) {
    const WriteFaultCase& row = GetParam();
    ASSERT_TRUE(device.SetValue("offset", "1.235"));
    ConnectAndRead();
    if (row.fault != nullptr) {
        Fault(row.fault);
    } else {
        HangUpUnderAPoll();
    }
    // The log is measured after the fault is set up, since HangUpUnderAPoll sends a voltage
    // request of its own that must not count as part of the write.
    const std::size_t before = RequestCodes(device).size();
    view.offsetShown.clear();
    DeviceConfiguration wanted;
    wanted.offset = 2.5f;
    DeviceConfiguration echoed;
    const WriteOutcome outcome = session.Write(WritableValue::Offset, wanted, echoed, WriteSource::WriteButton);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_EQ(WriteFailureOf(outcome.failure), row.failure);
    // Exactly one request is expected, so a failed write is neither repeated nor followed by a
    // read. The 1.235 that is put back comes from what the session remembers.
    EXPECT_EQ(CodesFrom(before), row.sent ? std::vector<int>{OffsetCode} : std::vector<int>{});
    EXPECT_EQ(view.offsetShown, std::vector<std::string>{"1.235"}) << "put back";
    EXPECT_EQ(session.KnownText(WritableValue::Offset), "1.235");
    ASSERT_EQ(history.writes.size(), 1u);
    const WriteEventRecord& kept = history.writes[0];
    EXPECT_EQ(kept.value, "offset");
    EXPECT_EQ(kept.asked, "2.5");
    EXPECT_EQ(kept.before, "1.235");
    EXPECT_FALSE(kept.confirmed);
    EXPECT_EQ(kept.failure, row.historyFailure);
    EXPECT_EQ(kept.startedBy, "Write button");
    // The serial number is kept in the case of the port lost beforehand too, so the session must
    // go on knowing its transmitter after the port has closed.
    EXPECT_EQ(kept.serialNumber, 100001);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFaults,
    testing::Values(WriteFaultCase{"Silence", "silence@offsetx1", WriteFailure::NoAnswer,
                                   "the transmitter did not answer", true},
                    WriteFaultCase{"Nak", "nak@offsetx1", WriteFailure::Refused, "the transmitter refused it (NAK)",
                                   true},
                    WriteFaultCase{"DamagedAnswer", "checksum@offsetx1", WriteFailure::Damaged,
                                   "the transmitter's answer was damaged", true},
                    WriteFaultCase{"HungUpAtTheWrite", "hangup@offsetx1", WriteFailure::PortLost,
                                   "the converter was removed", true},
                    WriteFaultCase{"HungUpBefore", nullptr, WriteFailure::PortLost, "the converter was removed",
                                   false}),
    ByName());

// Confirmed means that the device answered with a value, not that it took the one asked for. Here
// 2.5 is asked and 3.5 echoed; the session shows 3.5 and takes it as known, so the second write
// records 3.5 as the value before it.
TEST_F(SessionFaults, AConfirmedWriteShowsTheEchoAndIsTheValueBeforeTheNext) {
    ConnectAndRead();
    Fault("echo@offsetx1");
    DeviceConfiguration wanted;
    wanted.offset = 2.5f;
    DeviceConfiguration echoed;
    ASSERT_TRUE(session.Write(WritableValue::Offset, wanted, echoed, WriteSource::WriteButton).confirmed);
    EXPECT_EQ(view.offsetShown.back(), "3.5") << "the echo";
    ASSERT_TRUE(session.Write(WritableValue::Offset, wanted, echoed, WriteSource::WriteButton).confirmed);
    ASSERT_EQ(history.writes.size(), 2u);
    EXPECT_EQ(history.writes[0].echo, "3.5");
    EXPECT_EQ(history.writes[1].before, "3.5");
}

// One damaged answer does not fail the connect. The slope was never confirmed, so its known text
// is empty and the visit holds no slope, rather than a number nobody read.
TEST_F(SessionFaults, ADamagedReadInTheConnectGreysItsFieldAndTheVisitLeavesItOut) {
    Fault("checksum@slopex1");
    ASSERT_EQ(session.Connect(port).connection.outcome, ConnectOutcome::Connected);
    EXPECT_TRUE(session.Stale(ConfigurationValue::Slope));
    EXPECT_FALSE(session.Stale(ConfigurationValue::Offset));
    EXPECT_EQ(session.KnownText(WritableValue::Slope), "");
    ASSERT_EQ(history.visits.size(), 1u);
    EXPECT_FALSE(history.visits[0].slope.has_value());
    EXPECT_TRUE(history.visits[0].offset.has_value());
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001") << "the poll answered after it";
}

TEST_F(SessionFaults, TheSameTransmitterBackIsTakenUpWithoutAFullRead) {
    ConnectAndRead();
    HangUpUnderAPoll();
    ASSERT_TRUE(TickAfter(0.0)) << "a lost port is tried at once";
    const std::size_t lost = RequestCodes(device).size();
    // The link still leads to the terminal that hung up, so this try fails. It also starts the
    // period anew, which is why the tick half a period later finds nothing due.
    session.TakeUp(false);
    EXPECT_TRUE(session.Lost()) << "nothing behind the name yet";
    EXPECT_FALSE(TickAfter(TransmitterSession::TakeUpPeriodSeconds / 2)) << "then once a period";
    PutBack();
    EXPECT_EQ(RequestCodes(device).size(), lost);
    const std::size_t from = RequestCodes(device).size();
    ASSERT_TRUE(TickAfter(TransmitterSession::TakeUpPeriodSeconds));
    session.TakeUp(false);
    // Five requests replace the 15 of a connect: identity and serial number match the transmitter
    // known before, so the configuration is kept, and one poll follows because reading stayed on
    // through the loss.
    EXPECT_EQ(CodesFrom(from), (std::vector<int>{IdentityCode, SerialCode, VoltageCode, ValueCode, RatioCode}))
        << "who is there, then \"Read\" goes on";
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
    EXPECT_TRUE(session.FieldsCurrent());
    EXPECT_EQ(view.polling.back(), true);
    EXPECT_EQ(history.visits.size(), 1u) << "no new visit";
    EXPECT_FALSE(TickAfter(TransmitterSession::TakeUpPeriodSeconds)) << "nothing to take up";
}

TEST_F(SessionFaults, AnotherTransmitterBackIsReadWholeAndNamedForAWhile) {
    ConnectAndRead();
    HangUpUnderAPoll();
    ASSERT_TRUE(device.SetValue("serial", "777001"));
    PutBack();
    const std::size_t from = RequestCodes(device).size();
    ASSERT_TRUE(TickAfter(TransmitterSession::TakeUpPeriodSeconds));
    session.TakeUp(false);
    // The take-up asks for identity and serial number, finds 777001 instead of 100001 and starts a
    // whole connect, which asks for the identity again. That makes 2 + 15 = 17 requests.
    std::vector<int> expected{IdentityCode, SerialCode, IdentityCode};
    expected.insert(expected.end(), WholeRead.begin(), WholeRead.end());
    EXPECT_EQ(CodesFrom(from), expected);
    EXPECT_EQ(view.chosenAgain, std::vector<std::string>{port});
    EXPECT_EQ(session.Texts().state, port + ": another transmitter (777001)");
    // The notice is over once exactly this much time has passed, and the text changes without
    // another poll.
    clock.seconds += SwapNoticeSeconds;
    EXPECT_EQ(session.Texts().state, port + ": VQ8 777001");
    ASSERT_EQ(history.visits.size(), 2u);
    EXPECT_EQ(history.visits[1].serialNumber, 777001);
    EXPECT_EQ(session.HistorySerial(), 777001);
}

TEST_F(SessionFaults, AfterSilentPollsTheFirstAnswerIsCheckedForAnotherTransmitter) {
    ConnectAndRead();
    Fault("silence");
    // This is the smallest number of unanswered polls that arms the check. The port stays open
    // throughout, so a transmitter exchanged on the line can be noticed only by its serial number.
    for (int poll = 0; poll < TransmitterSession::SilentPolls; ++poll) session.Poll();
    ASSERT_TRUE(device.SetValue("serial", "777001"));
    device.ClearFaults();
    const std::size_t from = RequestCodes(device).size();
    const LiveValues live = session.Poll();
    EXPECT_FALSE(live.voltage.has_value()) << "no reading of the transmitter connected";
    const std::vector<int> codes = CodesFrom(from);
    ASSERT_GE(codes.size(), 3u);
    // The voltage answer is what triggers the question for the serial number. As that differs, the
    // poll is given up, its voltage is withheld from the caller, and the identity request begins a
    // new connect. The rest of that connect is not compared here.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 3), (std::vector<int>{VoltageCode, SerialCode, IdentityCode}));
    EXPECT_EQ(session.Texts().state, port + ": another transmitter (777001)");
}

TEST_F(SessionFaults, AnAnswerAfterSilenceFromTheSameTransmitterGoesOn) {
    ConnectAndRead();
    Fault("silence");
    for (int poll = 0; poll < TransmitterSession::SilentPolls; ++poll) session.Poll();
    device.ClearFaults();
    const std::size_t from = RequestCodes(device).size();
    EXPECT_TRUE(session.Poll().voltage.has_value());
    // The serial number is asked for between voltage and value, and since it matches, the poll
    // carries on and keeps its voltage. The answer also ends the check, so the next poll has its
    // usual three requests.
    EXPECT_EQ(CodesFrom(from), (std::vector<int>{VoltageCode, SerialCode, ValueCode, RatioCode}));
    const std::size_t next = RequestCodes(device).size();
    session.Poll();
    EXPECT_EQ(CodesFrom(next), (std::vector<int>{VoltageCode, ValueCode, RatioCode})) << "no more checks";
}

TEST_F(SessionFaults, ASilentLineWithoutReadIsAskedWhoIsThereEachPeriod) {
    ASSERT_EQ(session.Connect(port).connection.outcome, ConnectOutcome::Connected);
    Fault("silence@voltagex1");
    // Switching reading on makes the one poll that meets the fault, and switching it off leaves no
    // further polls. The line's recovery can then be found only by the periodic take-up, which
    // asks for identity and serial number and reads no live values.
    session.SetReading(true);
    session.SetReading(false);
    ASSERT_EQ(session.Texts().state, port + ": no answer since 10:31:05");
    const std::size_t from = RequestCodes(device).size();
    ASSERT_TRUE(TickAfter(TransmitterSession::TakeUpPeriodSeconds));
    session.TakeUp(false);
    EXPECT_EQ(CodesFrom(from), (std::vector<int>{IdentityCode, SerialCode}));
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
}

TEST_F(SessionFaults, AHeldTakeUpWaitsUntilItIsFreed) {
    ConnectAndRead();
    HangUpUnderAPoll();
    PutBack();
    const std::size_t from = RequestCodes(device).size();
    ASSERT_TRUE(TickAfter(TransmitterSession::TakeUpPeriodSeconds));
    // A held take-up sends nothing but is remembered as pending. The later call with false carries
    // it out without another tick.
    session.TakeUp(true);
    EXPECT_TRUE(session.TakeUpPending());
    EXPECT_EQ(CodesFrom(from), std::vector<int>{}) << "nothing while a dialog is open";
    session.TakeUp(false);
    EXPECT_FALSE(session.TakeUpPending());
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
}

TEST_F(SessionFaults, ACalibrationHoldsTheDampingAtZeroAndSetsItBack) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    ConnectAndRead();
    // The hold carries the damping found here, 5, and must be handed to EndCalibration to be
    // written back. Both writes go to the history: 5 to 0, then 0 to 5.
    const DampingHold hold = session.BeginCalibration();
    EXPECT_TRUE(session.Busy());
    EXPECT_EQ(device.Model().Values().damping, 0);
    EXPECT_FALSE(session.EndCalibration(hold).has_value());
    EXPECT_FALSE(session.Busy());
    EXPECT_EQ(device.Model().Values().damping, 5);
    EXPECT_EQ(view.dampingShown.back(), 5);
    ASSERT_EQ(history.writes.size(), 2u);
    EXPECT_EQ(history.writes[0].before, "5");
    EXPECT_EQ(history.writes[0].startedBy, "calibration (damping held at 0)");
    EXPECT_EQ(history.writes[1].before, "0");
    EXPECT_EQ(history.writes[1].echo, "5");
}

TEST_F(SessionFaults, ADampingNotSetBackAfterACalibrationShowsTheOneItRestores) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    ConnectAndRead();
    const DampingHold hold = session.BeginCalibration();
    // The fault is set after BeginCalibration so that the write to 0 is confirmed and just the one
    // back to 5 is refused. The field therefore shows 0, the last confirmed value, and not the 5
    // that was wanted.
    Fault("nak@damping");
    const std::optional<WriteFailure> failure = session.EndCalibration(hold);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, WriteFailure::Refused);
    EXPECT_EQ(view.dampingShown.back(), 0) << "what the device holds";
    EXPECT_EQ(session.KnownText(WritableValue::Damping), "0");
    ASSERT_EQ(history.writes.size(), 2u);
    EXPECT_FALSE(history.writes[1].confirmed);
}

TEST_F(SessionFaults, ACalibrationRecordTakesTheConnectedDevicesIdentity) {
    ConnectAndRead();
    // The record is handed over empty, so the identity and serial number found in it afterwards
    // were filled in by the session. It goes both to the session's own list and to the history.
    session.KeepCalibration(CalibrationRecord{});
    ASSERT_EQ(session.CalibrationRecords().size(), 1u);
    EXPECT_EQ(session.CalibrationRecords()[0].identity, "VQ8");
    EXPECT_EQ(session.CalibrationRecords()[0].serialNumber, 100001);
    ASSERT_EQ(history.calibrations.size(), 1u);
    EXPECT_EQ(history.calibrations[0].place.port, port);
}

// The demonstration transmitter as the front ends hand it to the session:
// its port named "Demo" in every state its faults teach, every event and
// record of it marked, and those of a real port not.
class DemoSession : public SessionFaults {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so that has to be called explicitly for the
        // simulator, the port's link, the view and the history to exist. The test uses them when
        // it goes back to a real port.
        SessionFaults::SetUp();
        session.Link().SetPortMaker(&demo);
        session.SetDemonstrationPorts(IsDemoPortName);
    }

    DemoTransmitter demo;
};

TEST_F(DemoSession, NamesItDemoInEveryStateAndMarksItsEvents) {
    ASSERT_EQ(session.Connect("demo").connection.outcome, ConnectOutcome::Connected);
    EXPECT_TRUE(session.Demonstration());
    EXPECT_EQ(session.Texts().state, "Demo: VQ8 900001");
    session.SetReading(true);

    demo.SetFault(DemoFault::NoAnswer);
    session.Poll();
    EXPECT_EQ(session.Texts().state, "Demo: no answer since 10:31:05");
    EXPECT_EQ(session.Texts().stateShort, "Demo: no answer");
    // A damaged answer to voltage also leaves the poll without an answer, so the state text does
    // not change from the silent case; the errors tip names the difference.
    demo.SetFault(DemoFault::DamagedAnswer);
    session.Poll();
    EXPECT_EQ(session.Texts().state, "Demo: no answer since 10:31:05");
    EXPECT_EQ(session.Texts().errorsTip, "Last error: bad checksum (voltage)");
    demo.SetFault(DemoFault::None);
    session.Poll();
    EXPECT_EQ(session.Texts().state, "Demo: VQ8 900001");

    demo.SetFault(DemoFault::ConverterPulledOut);
    session.Poll();
    ASSERT_TRUE(session.Lost());
    EXPECT_EQ(session.Texts().state, "Demo: converter removed");
    ASSERT_TRUE(TickAfter(0.0));
    session.TakeUp(false);
    EXPECT_TRUE(session.Lost()) << "the converter is still out";
    // Clearing the fault puts the converter back with the same serial number, so the take-up
    // resumes the old connection. That is why a single visit is expected further down.
    demo.SetFault(DemoFault::None);
    ASSERT_TRUE(TickAfter(TransmitterSession::TakeUpPeriodSeconds));
    session.TakeUp(false);
    EXPECT_EQ(session.Texts().state, "Demo: VQ8 900001") << "taken up as the same transmitter";

    DeviceConfiguration wanted;
    wanted.offset = 1.5f;
    DeviceConfiguration echoed;
    ASSERT_TRUE(session.Write(WritableValue::Offset, wanted, echoed, "Write button").confirmed);
    session.KeepCalibration(CalibrationRecord{});
    ASSERT_EQ(history.visits.size(), 1u);
    EXPECT_TRUE(history.visits[0].place.demonstration);
    // The history keeps the port name as it was given to Connect, "demo", while the state texts
    // show it as "Demo".
    EXPECT_EQ(history.visits[0].place.port, "demo");
    ASSERT_EQ(history.writes.size(), 1u);
    EXPECT_TRUE(history.writes[0].place.demonstration);
    ASSERT_EQ(history.calibrations.size(), 1u);
    EXPECT_TRUE(history.calibrations[0].place.demonstration);
    EXPECT_TRUE(history.calibrations[0].record.demonstration);
    EXPECT_TRUE(session.CalibrationRecords().back().demonstration) << "the record of the run, for its certificate";
    EXPECT_TRUE(session.PlaceNow().demonstration);

    // A real port again: nothing of it is marked.
    ASSERT_EQ(session.Connect(port).connection.outcome, ConnectOutcome::Connected);
    // The mark follows the port now connected: going to the real one, with the port maker still
    // set, turns it off for the second visit and the new calibration record.
    EXPECT_FALSE(session.Demonstration());
    EXPECT_EQ(session.Texts().state, port + ": VQ8 100001");
    session.KeepCalibration(CalibrationRecord{});
    ASSERT_EQ(history.visits.size(), 2u);
    EXPECT_FALSE(history.visits[1].place.demonstration);
    EXPECT_FALSE(history.calibrations.back().place.demonstration);
    EXPECT_FALSE(session.CalibrationRecords().back().demonstration);
}

}  // namespace
