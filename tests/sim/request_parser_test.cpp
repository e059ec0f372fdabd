/*
 * Feeds timed bytes to a sim::RequestParser and checks how it cuts them up. Complete frames come
 * out as Request, bytes that can't start one as Skipped, and a frame broken off by a pause as
 * Incomplete. Time is passed in by the caller, so the tests set the pauses themselves and never
 * wait. Feed takes one byte at a time, and Expire has to be called once the line has gone quiet to
 * release what is still held.
 */
#include "sim/request_parser.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

using sim::Bytes;
using Kind = sim::LineInput::Kind;
using std::chrono::milliseconds;

// Bytes that reach the parser together, `after` the previous piece.
struct Piece {
    milliseconds after;
    Bytes bytes;
};

struct Expected {
    Kind kind;
    Bytes bytes;
};

struct ParseCase {
    std::string name;
    std::vector<Piece> pieces;
    std::vector<Expected> inputs;
};

void PrintTo(const ParseCase& row, std::ostream* os) {
    *os << row.name;
}

class SimRequestParsing : public testing::TestWithParam<ParseCase> {};

// The bytes of a piece share one time, and `after` adds up from piece to piece. Both Feed and
// Expire hand back a list, so all of its inputs are collected in order.
TEST_P(SimRequestParsing, CutsTheStreamIntoRequests) {
    sim::RequestParser parser;
    sim::Clock::time_point time{};
    std::vector<sim::LineInput> inputs;
    for (const Piece& piece : GetParam().pieces) {
        time += piece.after;
        for (std::uint8_t byte : piece.bytes) {
            for (sim::LineInput& input : parser.Feed(byte, time)) inputs.push_back(std::move(input));
        }
    }
    // Acts as the silence after the last byte. It flushes an unfinished frame, and afterwards no
    // deadline may remain.
    for (sim::LineInput& input : parser.Expire(time + sim::RequestGap)) inputs.push_back(std::move(input));
    EXPECT_FALSE(parser.Deadline().has_value()) << "all bytes accounted for";
    // Must stop the test on a mismatch, because the loop indexes both lists by the same count.
    ASSERT_EQ(inputs.size(), GetParam().inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].kind, GetParam().inputs[i].kind) << i;
        EXPECT_EQ(inputs[i].bytes, GetParam().inputs[i].bytes) << i;
    }
}

// Frames are 0x01, code, data length, data and checksum. Here 01 + 21 + 00 = 0x22 needs 0xDE to
// reach 0x100.
const Bytes Identity{0x01, 0x21, 0x00, 0xDE};
const Bytes Damping5{0x01, 0x2C, 0x01, 0x05, 0xCD};

// Pauses of 40 and 90 ms keep a frame together although they add up to 130, so the gap counts from
// the latest byte; a single pause of 100 ms drops it. In length_above_8 the first 01 would have
// 0x21 as its length, so it is skipped and parsing resumes at the second 01. A wrong checksum
// still yields a Request, and ChecksumOk tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Streams, SimRequestParsing,
    testing::Values(ParseCase{"one_request", {{milliseconds{0}, Identity}}, {{Kind::Request, Identity}}},
                    ParseCase{"two_in_one_read",
                              {{milliseconds{0}, {0x01, 0x21, 0x00, 0xDE, 0x01, 0x2C, 0x01, 0x05, 0xCD}}},
                              {{Kind::Request, Identity}, {Kind::Request, Damping5}}},
                    ParseCase{"garbage_skipped",
                              {{milliseconds{0}, {0xFF, 0x00, 0x5A, 0x01, 0x21, 0x00, 0xDE}}},
                              {{Kind::Skipped, {0xFF, 0x00, 0x5A}}, {Kind::Request, Identity}}},
                    ParseCase{"split_across_reads",
                              {{milliseconds{0}, {0x01, 0x2C}},
                               {milliseconds{40}, {0x01}},
                               {milliseconds{90}, {0x05, 0xCD}}},
                              {{Kind::Request, Damping5}}},
                    ParseCase{"bad_checksum_is_still_a_frame",
                              {{milliseconds{0}, {0x01, 0x21, 0x00, 0xDF}}},
                              {{Kind::Request, {0x01, 0x21, 0x00, 0xDF}}}},
                    ParseCase{"partial_dropped_after_gap",
                              {{milliseconds{0}, {0x01, 0x21}}, {milliseconds{100}, Identity}},
                              {{Kind::Incomplete, {0x01, 0x21}}, {Kind::Request, Identity}}},
                    ParseCase{"trailing_partial_dropped",
                              {{milliseconds{0}, {0x01, 0x2C, 0x01}}},
                              {{Kind::Incomplete, {0x01, 0x2C, 0x01}}}},
                    ParseCase{"length_above_8_is_no_start",
                              {{milliseconds{0}, {0x01, 0x01, 0x21, 0x00, 0xDE}}},
                              {{Kind::Skipped, {0x01}}, {Kind::Request, Identity}}},
                    ParseCase{"widest_set_accepted",
                              {{milliseconds{0}, {0x01, 0x21, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0xD6}}},
                              {{Kind::Request, {0x01, 0x21, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0xD6}}}}),
    ByName{});

TEST(SimRequestParsing, NamesCodeDataAndChecksum) {
    const sim::Request request{Damping5};
    EXPECT_EQ(request.Code(), 0x2C);
    EXPECT_EQ(request.Data(), Bytes{0x05});
    EXPECT_TRUE(request.ChecksumOk());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_FALSE((sim::Request{{0x01, 0x2C, 0x01, 0x05, 0xCE}}.ChecksumOk()));
}

// A held byte sets a deadline one RequestGap later. Expire gives nothing a millisecond before it
// and releases the partial bytes exactly on it, so the limit itself counts as passed.
TEST(SimRequestParsing, HoldsPartialBytesUntilAGapHasPassed) {
    sim::RequestParser parser;
    const sim::Clock::time_point start{};
    EXPECT_TRUE(parser.Feed(0x01, start).empty());
    EXPECT_EQ(parser.Deadline(), start + sim::RequestGap);
    EXPECT_TRUE(parser.Expire(start + sim::RequestGap - milliseconds{1}).empty());
    EXPECT_EQ(parser.Expire(start + sim::RequestGap).size(), 1u);
}

}  // namespace
