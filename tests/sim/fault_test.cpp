/*
 * Follows a fault through its three stages. ParseFault reads its text form into a Fault, a
 * FaultSchedule decides which request it hits, and ShapeAnswer turns the data of an answer into
 * the timed segments that are sent. Parsing and shaping are checked from tables and keep nothing
 * between calls. The schedule does keep state, since a successful Take uses up one of a fault's
 * limited count, so its tests depend on the order of their calls.
 */
#include "sim/fault.h"

#include "sim/fault_schedule.h"
#include "sim/reply_plan.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using sim::Bytes;
using sim::Fault;
using sim::FaultKind;
using std::chrono::milliseconds;

struct ParseCase {
    std::string name;
    std::string text;
    // Empty where the text must be refused.
    std::optional<Fault> fault;
};

void PrintTo(const ParseCase& row, std::ostream* os) {
    *os << row.name;
}

class SimFaultSyntax : public testing::TestWithParam<ParseCase> {};

TEST_P(SimFaultSyntax, ReadsKindMillisecondsCodeAndCount) {
    const std::optional<Fault> parsed = sim::ParseFault(GetParam().text);
    // Once both sides agree on having a value, the early return below handles the refused rows,
    // and the expected fault can be dereferenced for the rest.
    ASSERT_EQ(parsed.has_value(), GetParam().fault.has_value());
    if (!parsed) return;
    EXPECT_EQ(parsed->kind, GetParam().fault->kind);
    EXPECT_EQ(parsed->code, GetParam().fault->code);
    EXPECT_EQ(parsed->count, GetParam().fault->count);
    EXPECT_EQ(parsed->milliseconds, GetParam().fault->milliseconds);
}

// Expected faults list kind, code, count and milliseconds, with -1 for any code or no limit. An x
// starts a count only when a number follows: "nak@offsetx2" is code 48 twice, while the x in
// "checksum@max" belongs to the name. Split and delay take milliseconds, and silence refuses them.
// A code must fit in a byte, and a count of zero is an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimFaultSyntax,
    testing::Values(ParseCase{"silence", "silence", Fault{FaultKind::Silence, -1, -1, 0}},
                    ParseCase{"silence_once_for_36", "silence@36x1", Fault{FaultKind::Silence, 36, 1, 0}},
                    ParseCase{"split", "split:300", Fault{FaultKind::Split, -1, -1, 300}},
                    ParseCase{"delay_once_for_44", "delay:300@44x1", Fault{FaultKind::Delay, 44, 1, 300}},
                    ParseCase{"code_by_name", "nak@offsetx2", Fault{FaultKind::Nak, 48, 2, 0}},
                    ParseCase{"name_ending_in_x", "checksum@max", Fault{FaultKind::Checksum, 47, -1, 0}},
                    ParseCase{"count_without_code", "hangupx3", Fault{FaultKind::Hangup, -1, 3, 0}},
                    ParseCase{"length", "length", Fault{FaultKind::Length, -1, -1, 0}},
                    ParseCase{"overlong", "overlong@33", Fault{FaultKind::Overlong, 33, -1, 0}},
                    ParseCase{"garbage", "garbage", Fault{FaultKind::Garbage, -1, -1, 0}},
                    ParseCase{"echo", "echo@damping", Fault{FaultKind::Echo, 44, -1, 0}},
                    ParseCase{"empty", "", std::nullopt}, ParseCase{"unknown_kind", "bogus", std::nullopt},
                    ParseCase{"split_without_ms", "split", std::nullopt},
                    ParseCase{"silence_with_ms", "silence:5", std::nullopt},
                    ParseCase{"empty_code", "silence@", std::nullopt},
                    ParseCase{"code_above_255", "silence@256", std::nullopt},
                    ParseCase{"unknown_name", "silence@foo", std::nullopt},
                    ParseCase{"count_zero", "nakx0", std::nullopt},
                    ParseCase{"bad_ms", "delay:abc", std::nullopt},
                    ParseCase{"negative_ms", "split:-1", std::nullopt}),
    ByName{});

// Holds for texts in the form FaultText writes: the code as a number, and the @ and x parts left
// out when they are -1.
TEST(SimFaultSyntax, WritesWhatItReads) {
    for (const std::string text : {"silence", "silence@36x1", "split:300", "delay:300@44x1", "hangupx3"}) {
        const std::optional<Fault> fault = sim::ParseFault(text);
        ASSERT_TRUE(fault.has_value()) << text;
        EXPECT_EQ(sim::FaultText(*fault), text);
    }
}

struct ShapeCase {
    std::string name;
    FaultKind kind;
    int milliseconds;
    Bytes data;
    std::vector<sim::ReplySegment> segments;
};

void PrintTo(const ShapeCase& row, std::ostream* os) {
    *os << row.name;
}

class SimFaultShape : public testing::TestWithParam<ShapeCase> {};

// The input is only the data; ShapeAnswer adds the leading byte, length and checksum itself. Code
// and count stay at -1 because choosing the request is the schedule's work.
TEST_P(SimFaultShape, SendsTheFaultsBytes) {
    const Fault fault{GetParam().kind, -1, -1, GetParam().milliseconds};
    EXPECT_EQ(sim::ShapeAnswer(GetParam().data, fault), GetParam().segments);
}

// Only the checksum row breaks the sum, sending F5 where F4 is right. The length rows keep it
// valid around the wrong size: four data bytes become three, and 06 + 03 + C0 = 0xC9 needs 0x37. A
// single byte is lengthened with a zero instead, so the answer is never left without data. Split
// cuts after the length byte and pauses before the rest, while garbage puts three bytes in front
// of an intact answer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimFaultShape,
    testing::Values(
        ShapeCase{"silence", FaultKind::Silence, 0, {0x05}, {}},
        ShapeCase{"hangup", FaultKind::Hangup, 0, {0x05}, {}},
        ShapeCase{"nak", FaultKind::Nak, 0, {0x05}, {{milliseconds{0}, {0x15, 0x00, 0xEB}}}},
        ShapeCase{"checksum", FaultKind::Checksum, 0, {0x05}, {{milliseconds{0}, {0x06, 0x01, 0x05, 0xF5}}}},
        ShapeCase{"length_one_short",
                  FaultKind::Length,
                  0,
                  {0x00, 0x00, 0xC0, 0x3F},
                  {{milliseconds{0}, {0x06, 0x03, 0x00, 0x00, 0xC0, 0x37}}}},
        ShapeCase{"length_one_long_for_width_1",
                  FaultKind::Length,
                  0,
                  {0x05},
                  {{milliseconds{0}, {0x06, 0x02, 0x05, 0x00, 0xF3}}}},
        ShapeCase{"garbage",
                  FaultKind::Garbage,
                  0,
                  {0x05},
                  {{milliseconds{0}, {0xFF, 0x00, 0x5A, 0x06, 0x01, 0x05, 0xF4}}}},
        ShapeCase{"split",
                  FaultKind::Split,
                  300,
                  {0x05},
                  {{milliseconds{0}, {0x06, 0x01}}, {milliseconds{300}, {0x05, 0xF4}}}},
        ShapeCase{"delay", FaultKind::Delay, 300, {0x05}, {{milliseconds{300}, {0x06, 0x01, 0x05, 0xF4}}}},
        ShapeCase{
            "echo_sends_as_is", FaultKind::Echo, 0, {0x05}, {{milliseconds{0}, {0x06, 0x01, 0x05, 0xF4}}}}),
    ByName{});

// The frame really is as long as it claims: two header bytes, 62 of data and a checksum make 65.
// The true data comes first and the sum still comes to 0, so the length is the only thing wrong
// with it.
TEST(SimFaultShape, OverlongCarriesALengthByteOf62) {
    const auto segments = sim::ShapeAnswer({0x05}, Fault{FaultKind::Overlong});
    ASSERT_EQ(segments.size(), 1u);
    const Bytes& bytes = segments[0].bytes;
    ASSERT_EQ(bytes.size(), 2u + 62u + 1u);
    EXPECT_EQ(bytes[0], 0x06);
    EXPECT_EQ(bytes[1], 0x3E);
    EXPECT_EQ(bytes[2], 0x05);
    EXPECT_EQ(sim::ByteSum(bytes), 0);
}

TEST(SimFaultShape, NoFaultSendsTheAnswerAtOnce) {
    EXPECT_EQ(sim::ShapeAnswer({0x03, 0x01}, std::nullopt),
              (std::vector<sim::ReplySegment>{{milliseconds{0}, {0x06, 0x02, 0x03, 0x01, 0xF4}}}));
}

// The second argument of Take tells whether the request is a set. A request for another code
// leaves the count alone, and a fault whose count reaches zero is removed from the list.
TEST(SimFaultSchedule, MatchesByCodeAndCountsDown) {
    sim::FaultSchedule schedule;
    schedule.Add({FaultKind::Silence, 36, 1});
    EXPECT_FALSE(schedule.Take(37, false).has_value()) << "another code";
    EXPECT_TRUE(schedule.Take(36, false).has_value());
    EXPECT_FALSE(schedule.Take(36, false).has_value()) << "used up";
    EXPECT_TRUE(schedule.Faults().empty());
}

// Both faults match code 33, and the one added first wins. Once its single use is spent, the
// garbage fault, left at its defaults, matches every code tried here and keeps matching until
// Clear.
TEST(SimFaultSchedule, TakesTheOldestMatchUntilCleared) {
    sim::FaultSchedule schedule;
    schedule.Add({FaultKind::Nak, 33, 1});
    schedule.Add({FaultKind::Garbage});
    EXPECT_EQ(schedule.Take(33, false)->kind, FaultKind::Nak);
    for (const std::uint8_t code : {std::uint8_t{33}, std::uint8_t{44}, std::uint8_t{50}})
        EXPECT_EQ(schedule.Take(code, false)->kind, FaultKind::Garbage);
    schedule.Clear();
    EXPECT_FALSE(schedule.Take(33, false).has_value());
}

// A get passes by an echo fault without using up its count, even though code -1 would match. The
// first set then takes it, and the second finds nothing.
TEST(SimFaultSchedule, LetsGetsPastAnEchoFault) {
    sim::FaultSchedule schedule;
    schedule.Add({FaultKind::Echo, -1, 1});
    EXPECT_FALSE(schedule.Take(48, false).has_value());
    EXPECT_EQ(schedule.Take(48, true)->kind, FaultKind::Echo);
    EXPECT_FALSE(schedule.Take(48, true).has_value());
}

}  // namespace
