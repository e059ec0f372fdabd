/*
 * Checks the link below the typed commands, byte by byte: how requests are framed, which answers
 * are accepted and what stays in the receive queue after a refusal. Exchange runs a link call
 * while the scripted side takes a given number of request bytes and then sends the answer in the
 * given pieces. The tests compare the result, the request, the caller's value and the bytes still
 * waiting. Others cover deferred work, opening, the transaction counts, a hang-up and a closed
 * link.
 */
#include "link/transmitter_link.h"

#include "tests/link/scripted_device.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using LinkOverScriptedLine = LinkOnScriptedDevice;

TEST_F(LinkOverScriptedLine, RequestFramesMatchTheWireExamples) {
    std::uint8_t identity[8]{};
    // No pieces means no answer, so these calls fail. Their results are ignored, as the frames
    // sent are the whole point.
    Exchange([&] { return link.Get(0x21, identity, 8); }, 4, {});
    EXPECT_EQ(request, (Bytes{0x01, 0x21, 0x00, 0xDE}));

    std::uint8_t damping = 5;
    Exchange([&] { return link.Set(0x2C, &damping, 1); }, 5, {});
    EXPECT_EQ(request, (Bytes{0x01, 0x2C, 0x01, 0x05, 0xCD}));

    float offset = 0.0f;
    Exchange([&] { return link.Set(0x30, &offset, 4); }, 8, {});
    EXPECT_EQ(request, (Bytes{0x01, 0x30, 0x04, 0x00, 0x00, 0x00, 0x00, 0xCB}));
}

struct AnswerCase {
    const char* name;
    std::uint32_t size;
    std::vector<Bytes> pieces;
    bool succeeds;
    Bytes delivered;     // the destination afterwards (starts as 0xEE bytes)
    // Tells a purge from a plain refusal: bytes behind a bad frame are gone after a purge and
    // still counted here otherwise.
    int waitingAfter;    // bytes left in the receive queue afterwards
};

void PrintTo(const AnswerCase& row, std::ostream* os) { *os << row.name; }

class AnswerRules : public LinkOverScriptedLine, public testing::WithParamInterface<AnswerCase> {};

// 61 data bytes with the acknowledgement, the length and the checksum make the 64 bytes of the
// longest answer. Each byte holds its own index, so a lost or shifted one shows in the comparison.
Bytes FullAnswerData() {
    Bytes data;
    for (std::uint8_t i = 0; i < 61; ++i) data.push_back(i);
    return data;
}

Bytes FullAnswer() { return AnswerWith(FullAnswerData()); }

TEST_P(AnswerRules, GetObeysTheAnswerRule) {
    const AnswerCase& param = GetParam();
    // The filler 0xEE makes any write to the destination visible, so a failed Get can be shown to
    // have left it alone.
    Bytes destination(param.size, 0xEE);
    bool ok = Exchange([&] { return link.Get(0x24, destination.data(), param.size); }, 4, param.pieces);
    EXPECT_EQ(ok, param.succeeds);
    EXPECT_EQ(destination, param.delivered);
    EXPECT_EQ(line.Waiting(), param.waitingAfter);
}

const Bytes untouched1(1, 0xEE);
const Bytes untouched4(4, 0xEE);

// The sum decides about the purge. 06 01 07 F4 adds up to 102 hex, so AA BB behind it are thrown
// away. 06 02 03 01 F4 gives 100 and is a sound frame of the wrong length, so AA BB stay. For a
// NAK or a length above 61 the first two bytes are summed alone: 15 EB and 06 FA give 100 and
// leave the rest, while 15 00 and 06 3E do not and purge it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerRules,
    testing::Values(
        AnswerCase{"Valid", 1, {{0x06, 0x01, 0x05, 0xF4}}, true, {0x05}, 0},
        AnswerCase{"ChangedDataBytePurges", 1, {{0x06, 0x01, 0x07, 0xF4, 0xAA, 0xBB}}, false, untouched1, 0},
        AnswerCase{"ChangedChecksumPurges", 1, {{0x06, 0x01, 0x05, 0xF5, 0xAA, 0xBB}}, false, untouched1, 0},
        AnswerCase{"WrongLengthKeepsTheQueue", 4, {{0x06, 0x02, 0x03, 0x01, 0xF4, 0xAA, 0xBB}}, false, untouched4, 2},
        AnswerCase{"NakReadsTwoBytes", 1, {{0x15, 0xEB, 0xAA}}, false, untouched1, 1},
        AnswerCase{"NakWithNonZeroHeadPurges", 1, {{0x15, 0x00, 0xEB, 0xAA}}, false, untouched1, 0},
        AnswerCase{"Length62ReadsTwoBytes", 1, {{0x06, 0x3E, 0x00, 0x00}}, false, untouched1, 0},
        AnswerCase{"LengthAbove61WithZeroHeadSum", 1, {{0x06, 0xFA, 0x11, 0x22}}, false, untouched1, 2},
        AnswerCase{"Full64ByteAnswer", 61, {FullAnswer()}, true, FullAnswerData(), 0},
        AnswerCase{"SplitAfterTheHead", 1, {{0x06, 0x01}, {0x05, 0xF4}}, true, {0x05}, 0},
        AnswerCase{"SplitInsideTheData", 4, {{0x06, 0x04, 0x00}, {0x00, 0xC0, 0x3F, 0xF7}}, true,
                   {0x00, 0x00, 0xC0, 0x3F}, 0},
        AnswerCase{"TruncatedTimesOut", 1, {{0x06, 0x01, 0x05}}, false, untouched1, 0},
        AnswerCase{"SilenceTimesOut", 1, {}, false, untouched1, 0}),
    ByName());

TEST_F(LinkOverScriptedLine, SetTakesTheEchoEvenWhenItDiffers) {
    float offset = 1.5f;  // answered with 1.25 = 00 00 A0 3F
    ASSERT_TRUE(Exchange([&] { return link.Set(0x30, &offset, 4); }, 8, {{0x06, 0x04, 0x00, 0x00, 0xA0, 0x3F, 0x17}}));
    EXPECT_EQ(request, (Bytes{0x01, 0x30, 0x04, 0x00, 0x00, 0xC0, 0x3F, 0xCC}));
    EXPECT_EQ(offset, 1.25f);
}

TEST_F(LinkOverScriptedLine, FailedSetKeepsTheValue) {
    float offset = 1.5f;
    // The answer of the test above with 18 for 17 as checksum, so the sum ends in 01. The echoed
    // 1.25 must not reach the caller.
    EXPECT_FALSE(Exchange([&] { return link.Set(0x30, &offset, 4); }, 8, {{0x06, 0x04, 0x00, 0x00, 0xA0, 0x3F, 0x18}}));
    EXPECT_EQ(offset, 1.5f);
}

TEST_F(LinkOverScriptedLine, BytesLeftFromAnEarlierAnswerAreDiscardedBeforeTheNextRequest) {
    line.Send({0x06, 0x01, 0x09, 0xF0});  // a late answer to some earlier request
    // Without this wait the old bytes could arrive after the link has cleared its queue. They form
    // a valid one-byte answer, so they would then be taken as the value 9.
    ASSERT_TRUE(line.WaitUntilWaiting(4));
    std::uint8_t value = 0;
    ASSERT_TRUE(Exchange([&] { return link.Get(0x2C, &value, 1); }, 4, {{0x06, 0x01, 0x05, 0xF4}}));
    EXPECT_EQ(value, 0x05);
}

TEST_F(LinkOverScriptedLine, DeferredWorkRunsWhileTheNextAnswerIsAwaited) {
    Bytes seen;
    // The work plays the device: the request is on the line, the answer not read yet.
    link.Defer([&] {
        seen = line.Receive(4);
        line.Send(AnswerWith({0x05}));
    });
    std::uint8_t value = 0;
    ASSERT_TRUE(link.Get(0x2C, &value, 1));
    EXPECT_EQ(seen, (Bytes{0x01, 0x2C, 0x00, 0xD3}));
    EXPECT_EQ(value, 0x05);
}

// The link keeps one piece of work at a time: a second Defer first runs the one that waits. The
// second RunDeferred finds nothing left, so 2 appears once.
TEST(LinkDeferred, EachWorkRunsOnceAndInOrder) {
    TransmitterLink link;
    std::vector<int> runs;
    link.Defer([&] { runs.push_back(1); });
    link.Defer([&] { runs.push_back(2); });
    EXPECT_EQ(runs, (std::vector<int>{1})) << "new work runs what was left first";
    link.RunDeferred();
    link.RunDeferred();
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    link.Defer([&] { runs.push_back(3); });
    std::uint8_t value = 0;
    EXPECT_FALSE(link.Get(0x2C, &value, 1));
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3})) << "a transaction on a closed link runs it too";
}

TEST(LinkOpen, EmptyNameClosesAndFails) {
    ScriptedTerminal line;
    TransmitterLink link;
    // Opened first, so that the check below shows the old port being closed and not a link that
    // was never open.
    ASSERT_TRUE(link.Open(line.Path().c_str()));
    EXPECT_FALSE(link.Open(""));
    EXPECT_FALSE(link.IsOpen());
}

TEST(LinkOpen, MissingPortFailsAndLeavesTheLinkClosed) {
    ScriptedTerminal line;
    TransmitterLink link;
    ASSERT_TRUE(link.Open(line.Path().c_str()));
    // The port that was open before is given up even though the new one cannot be opened.
    EXPECT_FALSE(link.Open("/dev/no-such-port"));
    EXPECT_FALSE(link.IsOpen());
}

// The counts of the transactions: each failure's kind and code, the failures
// in a row since the last answer, and a reset.
TEST_F(LinkOverScriptedLine, CountsTellAnsweredFromFailedTransactions) {
    std::uint8_t value = 0;
    ASSERT_TRUE(Answered({0x05}, [&] { return link.Get(0x2C, &value, 1); }));
    EXPECT_FALSE(Exchange([&] { return link.Get(0x2C, &value, 1); }, 4, {{0x06, 0x01, 0x05, 0xF5}}));
    // Another code and another kind of failure than the line before, so the last failure and its
    // code can only come from this call.
    EXPECT_FALSE(Exchange([&] { return link.Get(0x2B, &value, 1); }, 4, {}));
    ExchangeCounts counts = link.Counts();
    EXPECT_EQ(counts.answered, 1u);
    EXPECT_EQ(counts.failed, 2u);
    EXPECT_EQ(counts.failedInARow, 2u);
    EXPECT_EQ(counts.lastFailure, TransactionOutcome::NoAnswer);
    EXPECT_EQ(counts.lastFailedCode, 0x2B);

    ASSERT_TRUE(Answered({0x05}, [&] { return link.Get(0x2C, &value, 1); }));
    // An answer ends the run of failures but leaves their total; ResetCounts is what clears that.
    EXPECT_EQ(link.Counts().failedInARow, 0u);
    EXPECT_EQ(link.Counts().failed, 2u);
    link.ResetCounts();
    EXPECT_EQ(link.Counts().answered, 0u);
    EXPECT_EQ(link.Counts().failed, 0u);
}

// A device that hangs up between request and answer: the link closes the
// port at once and sends nothing more.
TEST_F(LinkOverScriptedLine, HangUpClosesThePort) {
    std::uint8_t value = 0;
    // On a thread of its own, because Get blocks until the line hangs up. The hang-up waits for
    // the whole request, so the loss falls between request and answer.
    auto device = std::async(std::launch::async, [&] {
        Bytes received = line.Receive(4);
        line.HangUp();
        return received;
    });
    EXPECT_FALSE(link.Get(0x2C, &value, 1));
    // get also waits for the device thread to finish before the link is looked at.
    EXPECT_EQ(device.get(), (Bytes{0x01, 0x2C, 0x00, 0xD3}));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.PortLost());
    EXPECT_EQ(link.Counts().lastFailure, TransactionOutcome::PortLost);
    link.Close();
    EXPECT_FALSE(link.PortLost()) << "closing forgets the loss";
}

// That they cost no read time-out is a figure of tools/bench.
TEST(LinkClosed, TransactionsFailAndKeepTheValue) {
    TransmitterLink link;
    std::uint8_t value = 7;
    EXPECT_FALSE(link.Get(0x2C, &value, 1));
    EXPECT_FALSE(link.Set(0x2C, &value, 1));
    // Neither call may touch the caller's value when there is no port to ask.
    EXPECT_EQ(value, 7);
}

}  // namespace
