// The status bar's texts from the link's state and a clock, and how the
// state follows what the link's transactions came to.
#include "session/connection_status.h"

#include "link/transmitter_commands.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Feeds made-up link states, with a fixed clock, to the code behind the status bar and compares
// what comes out. One table starts from a healthy COM5 connection, changes a few fields per row
// and checks six texts at once. Two further tests hand exchange counts to ObserveExchanges, in
// sequence on one status or afresh per phase, and look at phase, error count and last answer time.
// A last table asks whether a new live text says something else than the shown one. Ages in the
// rows are written as this clock minus some seconds, so no test waits.
constexpr double Now = 1000.0;

// COM5 connected to VQ8 100001, last answered at 10:31:05.
ConnectionStatus Connected() {
    ConnectionStatus status;
    status.phase = LinkPhase::Connected;
    status.port = "COM5";
    status.identity = "VQ8";
    status.serialNumber = 100001;
    // The expected texts show only 10:31:05 of this, with the seconds padded to two digits.
    status.lastAnswerTime = TimeStamp{2026, 12, 21, 10, 31, 5, 120, 60};
    // Rows built on this status expect an error text even at zero ("0 errors"), while the row with
    // a default status expects none.
    status.counting = true;
    return status;
}

// Works on a fresh copy of Connected(), so a row lists only its differences and no row can affect
// another. What a row leaves out keeps the value from there: phase Connected, COM5, serial number
// 100001.
ConnectionStatus With(const std::function<void(ConnectionStatus&)>& change) {
    ConnectionStatus status = Connected();
    change(status);
    return status;
}

// The texts are filled by position: state, live, errors, errorsTip, stateShort, liveShort.
// Swapping two strings in a row still compiles, so keep to this order.
struct TextCase {
    const char* name;
    ConnectionStatus status;
    StatusTexts texts;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const TextCase& row, std::ostream* os) { *os << row.name; }

class StatusBarText : public testing::TestWithParam<TextCase> {};

TEST_P(StatusBarText, TellsTheState) {
    const TextCase& row = GetParam();
    // The clock is an argument, so the same row gives the same text on every run.
    const StatusTexts texts = StatusBarTexts(row.status, Now);
    EXPECT_EQ(texts.state, row.texts.state);
    EXPECT_EQ(texts.live, row.texts.live);
    EXPECT_EQ(texts.errors, row.texts.errors);
    EXPECT_EQ(texts.errorsTip, row.texts.errorsTip);
    // An empty short text is expected where the row has no shorter wording, as for "COM5: VQ8
    // 100001"; it does not mean that the state is blank.
    EXPECT_EQ(texts.stateShort, row.texts.stateShort);
    EXPECT_EQ(texts.liveShort, row.texts.liveShort);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBarText,
    testing::Values(
        TextCase{"BeforeAnyConnect", ConnectionStatus{}, {"Not connected", "", "", "", "", ""}},
        TextCase{"AfterAFailedConnect", With([](ConnectionStatus& s) { s.phase = LinkPhase::NotConnected; }),
                 {"Not connected", "", "0 errors", "", "", ""}},
        TextCase{"Connecting", With([](ConnectionStatus& s) { s.phase = LinkPhase::Connecting; }),
                 {"Connecting to COM5\u2026", "", "0 errors", "", "", ""}},
        TextCase{"Connected", Connected(), {"COM5: VQ8 100001", "", "0 errors", "", "", ""}},
        TextCase{"NoAnswer", With([](ConnectionStatus& s) { s.phase = LinkPhase::NoAnswer; }),
                 {"COM5: no answer since 10:31:05", "", "0 errors", "", "COM5: no answer", ""}},
        TextCase{"Removed", With([](ConnectionStatus& s) { s.phase = LinkPhase::Removed; }),
                 {"COM5: converter removed", "", "0 errors", "", "", ""}},
        // The demonstration transmitter: "Demo" for its port, whatever its name's case.
        TextCase{"DemoConnecting",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::Connecting;
                     // Lower case here and upper case in the next row, both shown as "Demo".
                     s.port = "demo";
                     s.demonstration = true;
                 }),
                 {"Connecting to the demo transmitter\u2026", "", "0 errors", "", "Connecting to Demo\u2026", ""}},
        TextCase{"DemoConnected",
                 With([](ConnectionStatus& s) {
                     s.port = "DEMO";
                     s.demonstration = true;
                     s.serialNumber = 900001;
                 }),
                 {"Demo: VQ8 900001", "", "0 errors", "", "", ""}},
        TextCase{"DemoNoAnswer",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::NoAnswer;
                     s.port = "demo";
                     s.demonstration = true;
                 }),
                 {"Demo: no answer since 10:31:05", "", "0 errors", "", "Demo: no answer", ""}},
        TextCase{"DemoConverterPulledOut",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::Removed;
                     s.port = "demo";
                     s.demonstration = true;
                 }),
                 {"Demo: converter removed", "", "0 errors", "", "", ""}},
        TextCase{"SwapJustNoticed",
                 With([](ConnectionStatus& s) {
                     s.serialNumber = 100002;
                     s.swapNoticed = true;
                     // Just inside the ten seconds for which the notice replaces the usual text.
                     // The next row sits exactly on 10.0 and expects the usual text again, so the
                     // limit itself is already outside.
                     s.swapNoticedAt = Now - 9.9;
                 }),
                 {"COM5: another transmitter (100002)", "", "0 errors", "", "COM5: another transmitter", ""}},
        TextCase{"SwapNoticedTenSecondsAgo",
                 With([](ConnectionStatus& s) {
                     s.serialNumber = 100002;
                     s.swapNoticed = true;
                     s.swapNoticedAt = Now - 10.0;
                 }),
                 {"COM5: VQ8 100002", "", "0 errors", "", "", ""}},
        TextCase{"LiveJustAnswered",
                 With([](ConnectionStatus& s) {
                     s.reading = true;
                     // Reading began a minute ago, but the expected age is that of the last live
                     // answer.
                     s.readingSince = Now - 60.0;
                     s.liveAnswered = true;
                     // The age is cut, not rounded: 0.45 s is shown as 0.4, where rounding half up
                     // would give 0.5.
                     s.lastLiveAnswerAt = Now - 0.45;
                 }),
                 {"COM5: VQ8 100001", "Live, 0.4 s ago", "0 errors", "", "", ""}},
        TextCase{"LiveHeldOffLong",
                 With([](ConnectionStatus& s) {
                     s.reading = true;
                     s.liveAnswered = true;
                     // At this age the tenths are dropped, again by cutting: 12.7 becomes 12.
                     s.lastLiveAnswerAt = Now - 12.7;
                 }),
                 {"COM5: VQ8 100001", "Live, 12 s ago", "0 errors", "", "", ""}},
        TextCase{"LiveFailing",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::NoAnswer;
                     s.reading = true;
                     s.liveAnswered = true;
                     s.lastLiveAnswerAt = Now - 12.3;
                     // Turns the wording from "ago" to "no answer for"; the 12 s still count from
                     // the last live answer, 12.3 s back.
                     s.liveFailing = true;
                     s.errors = 12;
                     s.lastErrorKind = TransactionOutcome::NoAnswer;
                     s.lastErrorCode = static_cast<std::uint8_t>(Command::Voltage);
                 }),
                 {"COM5: no answer since 10:31:05", "Live, no answer for 12 s", "12 errors",
                  "Last error: no answer (voltage)", "COM5: no answer", "Live, no answer"}},
        TextCase{"LiveWhileRemoved",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::Removed;
                     s.reading = true;
                     s.liveAnswered = true;
                     s.lastLiveAnswerAt = Now - 12.3;
                     // With the converter gone the live text names the fixed time of the last
                     // answer, not an age that grows. The error text stays at 0 because it follows
                     // errors, not this flag.
                     s.liveFailing = true;
                 }),
                 {"COM5: converter removed", "Live, no answer since 10:31:05", "0 errors", "", "", "Live, no answer"}},
        TextCase{"LiveNeverAnswered",
                 With([](ConnectionStatus& s) {
                     s.reading = true;
                     // No live answer has come yet, so the wait counts from the start of reading:
                     // 3.5 s is cut to 3.
                     s.readingSince = Now - 3.5;
                 }),
                 {"COM5: VQ8 100001", "Live, no answer for 3 s", "0 errors", "", "", "Live, no answer"}},
        TextCase{"OneErrorOfASet",
                 With([](ConnectionStatus& s) {
                     // One error takes the singular, "1 error".
                     s.errors = 1;
                     s.lastErrorKind = TransactionOutcome::Nak;
                     s.lastErrorCode = static_cast<std::uint8_t>(Command::Offset);
                     // Puts "set" before the command's name; the rows that leave it out name the
                     // command alone.
                     s.lastErrorWasSet = true;
                 }),
                 {"COM5: VQ8 100001", "", "1 error", "Last error: NAK (set offset)", "", ""}},
        TextCase{"ErrorKinds",
                 With([](ConnectionStatus& s) {
                     s.errors = 3;
                     s.lastErrorKind = TransactionOutcome::WrongLength;
                     s.lastErrorCode = static_cast<std::uint8_t>(Command::SerialNumber);
                 }),
                 {"COM5: VQ8 100001", "", "3 errors", "Last error: wrong length (serial number)", "", ""}},
        TextCase{"LostPort",
                 With([](ConnectionStatus& s) {
                     s.phase = LinkPhase::Removed;
                     s.errors = 2;
                     s.lastErrorKind = TransactionOutcome::PortLost;
                     s.lastErrorCode = static_cast<std::uint8_t>(Command::Voltage);
                 }),
                 {"COM5: converter removed", "", "2 errors", "Last error: port lost (voltage)", "", ""}}),
    ByName{});

// The failure's kind and command are fixed, so the tests vary only the three counts.
ExchangeCounts CountsOf(std::uint32_t answered, std::uint32_t failed, std::uint32_t inARow) {
    ExchangeCounts counts;
    counts.answered = answered;
    counts.failed = failed;
    counts.failedInARow = inARow;
    counts.lastFailure = TransactionOutcome::BadChecksum;
    counts.lastFailedCode = static_cast<std::uint8_t>(Command::Value);
    return counts;
}

TEST(ObserveExchanges, AFailedLastExchangeIsNoAnswerAndAnAnswerEndsIt) {
    ConnectionStatus status = Connected();
    const TimeStamp later{2026, 12, 21, 10, 32, 0, 0, 60};
    // The answered count equals the 5 passed beside it, so nothing new was answered, and the last
    // two exchanges failed.
    ObserveExchanges(status, CountsOf(5, 2, 2), 5, later);
    EXPECT_EQ(status.phase, LinkPhase::NoAnswer);
    EXPECT_EQ(status.lastAnswerTime.minute, 31) << "no answer came: the last answer's time stays";
    EXPECT_EQ(status.errors, 2u);
    EXPECT_EQ(status.lastErrorKind, TransactionOutcome::BadChecksum);

    // Now 6 answered against 5 and no failure in a row: the phase recovers and the answer time
    // moves to 10:32. The two earlier failures remain in the total without holding the phase back.
    ObserveExchanges(status, CountsOf(6, 2, 0), 5, later);
    EXPECT_EQ(status.phase, LinkPhase::Connected);
    EXPECT_EQ(status.lastAnswerTime.minute, 32);
}

TEST(ObserveExchanges, LeavesAStateWithoutConnectionAlone) {
    for (LinkPhase phase : {LinkPhase::NotConnected, LinkPhase::Connecting, LinkPhase::Removed}) {
        ConnectionStatus status = Connected();
        status.phase = phase;
        // The same kind of counts that brought a NoAnswer status back to Connected; here they must
        // not revive a link that is not up, though the failures still reach the error count.
        ObserveExchanges(status, CountsOf(6, 3, 0), 5, TimeStamp{});
        EXPECT_EQ(status.phase, phase);
        EXPECT_EQ(status.errors, 3u) << "the count goes on";
    }
}

}  // namespace

// Two live texts, the one on display and its successor, and whether the step between them counts
// as a change.
struct LiveChange {
    const char* shown;
    const char* fresh;
    bool changed;
};

class LiveTextChange : public testing::TestWithParam<LiveChange> {};

TEST_P(LiveTextChange, IsAnotherStatementNotAnotherAge) {
    // The rows have no name, so the message prints both texts to identify the failing one.
    EXPECT_EQ(LiveTextChanged(GetParam().shown, GetParam().fresh), GetParam().changed)
        << GetParam().shown << " -> " << GetParam().fresh;
}

// A different number is no change, even where the format goes from tenths to whole seconds (9.9 to
// 12). A change of wording is one, including "for" giving way to "since", and so is a text
// appearing or vanishing; two empty texts are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveTextChange,
    testing::Values(LiveChange{"Live, 0.4 s ago", "Live, 0.0 s ago", false},
                    LiveChange{"Live, 9.9 s ago", "Live, 12 s ago", false},
                    LiveChange{"Live, no answer for 3 s", "Live, no answer for 4 s", false},
                    LiveChange{"Live, no answer for 3 s", "Live, 0.0 s ago", true},
                    LiveChange{"Live, 0.9 s ago", "Live, no answer for 2 s", true},
                    LiveChange{"Live, no answer for 12 s", "Live, no answer since 10:31:05", true},
                    LiveChange{"", "Live, no answer for 0 s", true},
                    LiveChange{"Live, 0.4 s ago", "", true},
                    LiveChange{"", "", false}));
