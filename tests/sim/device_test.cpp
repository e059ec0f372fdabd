/*
 * Sends requests to a sim::Device and checks the ReplyPlan it returns: the bytes, the pauses, the
 * hang-up flag and the trace texts. Requests mostly come from the Respond helper, which frames a
 * code and data; tests that need exact or broken bytes build the sim::Request themselves. A
 * request without data is a get, and one with data is a set. Each test starts with a new Device,
 * because sets change its model and matching requests use up its faults, so the order of calls
 * within a test matters.
 */
#include "sim/device.h"

#include "sim/wire_value.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sim::Bytes;

// With the default empty data this sends a get. BuildRequest supplies the length and a matching
// checksum, so a test of a bad checksum can't go through here.
sim::ReplyPlan Respond(sim::Device& device, std::uint8_t code, const Bytes& data = {}) {
    return device.Respond(sim::Request{sim::BuildRequest(code, data)});
}

struct WidthCase {
    std::string name;
    std::uint8_t code;
    std::size_t width;
};

void PrintTo(const WidthCase& row, std::ostream* os) {
    *os << row.name;
}

class SimDeviceGet : public testing::TestWithParam<WidthCase> {};

// An answer is the byte 0x06, a length, the data and a checksum, which is why it is three bytes
// longer than the width. The checksum brings the sum of all its bytes to 0 modulo 256.
TEST_P(SimDeviceGet, AnswersWithTheWidthOfItsCode) {
    sim::Device device;
    const sim::ReplyPlan plan = Respond(device, GetParam().code);
    // Stops the test here if nothing was sent, since segments[0] is read next.
    ASSERT_EQ(plan.segments.size(), 1u);
    EXPECT_EQ(plan.segments[0].pause.count(), 0);
    const Bytes answer = plan.Answer();
    ASSERT_EQ(answer.size(), GetParam().width + 3);
    EXPECT_EQ(answer[0], 0x06);
    EXPECT_EQ(answer[1], GetParam().width);
    EXPECT_EQ(sim::ByteSum(answer), 0);
    EXPECT_FALSE(plan.hangUp);
}

// These are the codes a get is answered for. 39, 40 and 41 lie inside the range but are left out
// because the device stays silent on them, as the silence table checks.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, SimDeviceGet,
    testing::Values(WidthCase{"identity", 33, 8}, WidthCase{"firmware", 34, 2}, WidthCase{"serial", 35, 4},
                    WidthCase{"voltage", 36, 4}, WidthCase{"value", 37, 4}, WidthCase{"ratio", 38, 4},
                    WidthCase{"output", 42, 1}, WidthCase{"probe", 43, 1}, WidthCase{"damping", 44, 1},
                    WidthCase{"date", 45, 4}, WidthCase{"min", 46, 4}, WidthCase{"max", 47, 4},
                    WidthCase{"offset", 48, 4}, WidthCase{"slope", 49, 4}, WidthCase{"depth", 50, 4}),
    ByName{});

// Pins the byte order with literal frames. Firmware 1.03 goes out as 03 01, and the float 1.5,
// which is 0x3FC00000, as 00 00 C0 3F, both low byte first. The firmware checksum follows from 06
// + 02 + 03 + 01 = 0x0C, which needs 0xF4 to reach 0x100.
TEST(SimDeviceAnswer, MatchesTheWireExamples) {
    sim::Device device;
    ASSERT_TRUE(device.Model().SetValue("offset", "1.5"));
    EXPECT_EQ(Respond(device, 33).Answer(),
              (Bytes{0x06, 0x08, 0x56, 0x51, 0x38, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13}));
    EXPECT_EQ(Respond(device, 34).Answer(), (Bytes{0x06, 0x02, 0x03, 0x01, 0xF4}));
    EXPECT_EQ(Respond(device, 45).Answer(), (Bytes{0x06, 0x04, 0x15, 0x03, 0x24, 0x20, 0x9A}));
    EXPECT_EQ(Respond(device, 48).Answer(), (Bytes{0x06, 0x04, 0x00, 0x00, 0xC0, 0x3F, 0xF7}));
    // A hand-framed set of damping to 5: 01 + 2C + 01 + 05 is 0x33, and 0xCD completes it to
    // 0x100. The answer carries the stored 5 back.
    EXPECT_EQ(device.Respond(sim::Request{{0x01, 0x2C, 0x01, 0x05, 0xCD}}).Answer(),
              (Bytes{0x06, 0x01, 0x05, 0xF4}));
}

TEST(SimDeviceAnswer, DescribesBothSidesForTheTrace) {
    sim::Device device;
    const sim::ReplyPlan identity = Respond(device, 33);
    EXPECT_EQ(identity.requestText, "identity?");
    EXPECT_EQ(identity.answerText, "identity \"VQ8\"");
    const sim::ReplyPlan offset = Respond(device, 48, sim::EncodeF32(1.5f));
    EXPECT_EQ(offset.requestText, "offset := 1.5");
    EXPECT_EQ(offset.answerText, "offset 1.5");
    EXPECT_EQ(Respond(device, 34).answerText, "firmware 1.03");
    EXPECT_EQ(Respond(device, 45).answerText, "date 2024-03-15");
    EXPECT_EQ(Respond(device, 43).answerText, "probe 0 (pH)");
    // The fields are kind, code and count, so this silences one request for code 36. When no
    // answer goes out, the note about the fault is attached to the request text instead of the
    // answer text.
    device.Faults().Add({sim::FaultKind::Silence, 36, 1});
    EXPECT_EQ(Respond(device, 36).requestText, "voltage?  [fault silence@36x1: no answer]");
    // Code 39 gets no answer because it is unknown, not because of the fault above, and the text
    // gives that as the reason.
    EXPECT_EQ(Respond(device, 39).requestText, "code 39?  [unknown code: no answer]");
}

struct SetCase {
    std::string name;
    std::uint8_t code;
    Bytes sent;
    Bytes held;
};

void PrintTo(const SetCase& row, std::ostream* os) {
    *os << row.name;
}

class SimDeviceSet : public testing::TestWithParam<SetCase> {};

// Checks a set twice: the reply must carry the value the device kept, which may differ from the
// one sent, and a later get must return the same. The second request shows that the value was
// stored and not merely repeated in the reply.
TEST_P(SimDeviceSet, EchoesTheValueItNowHolds) {
    sim::Device device;
    const sim::ReplyPlan plan = Respond(device, GetParam().code, GetParam().sent);
    EXPECT_EQ(plan.Answer(), sim::BuildAnswer(0x06, GetParam().held));
    EXPECT_EQ(Respond(device, GetParam().code).Answer(), sim::BuildAnswer(0x06, GetParam().held));
}

const float NotANumber = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

// Three outcomes occur here. Values in range are kept, damping above 30 is clamped to 30, and a
// refused value leaves the default in place: probe type 4 gives 0, a NaN offset gives 0.0 and an
// infinite slope gives -59.16. Dates are not checked, so 99 99 00 00 is held as given. Floats are
// compared as encoded bytes, so a NaN never has to equal itself.
INSTANTIATE_TEST_SUITE_P(
    Rules, SimDeviceSet,
    testing::Values(
        SetCase{"damping_in_range", 44, {5}, {5}}, SetCase{"damping_0x11_passes", 44, {0x11}, {0x11}},
        SetCase{"damping_above_30_clamped", 44, {31}, {30}}, SetCase{"damping_255_clamped", 44, {255}, {30}},
        SetCase{"probe_type_3", 43, {3}, {3}}, SetCase{"probe_type_4_refused", 43, {4}, {0}},
        SetCase{"date_as_given", 45, {0x99, 0x99, 0x00, 0x00}, {0x99, 0x99, 0x00, 0x00}},
        SetCase{"zero_date", 45, {0, 0, 0, 0}, {0, 0, 0, 0}},
        SetCase{"offset", 48, sim::EncodeF32(1.25f), sim::EncodeF32(1.25f)},
        SetCase{"max", 47, sim::EncodeF32(20.0f), sim::EncodeF32(20.0f)},
        SetCase{"nan_offset_refused", 48, sim::EncodeF32(NotANumber), sim::EncodeF32(0.0f)},
        SetCase{"infinite_slope_refused", 49, sim::EncodeF32(-Infinity), sim::EncodeF32(-59.16f)}),
    ByName{});

struct SilentCase {
    std::string name;
    // A whole frame rather than a code and data, so that a row can carry a wrong checksum.
    Bytes request;
};

void PrintTo(const SilentCase& row, std::ostream* os) {
    *os << row.name;
}

class SimDeviceSilence : public testing::TestWithParam<SilentCase> {};

TEST_P(SimDeviceSilence, SendsNothingAndChangesNothing) {
    sim::Device device;
    // Held by value, so it remains a snapshot of the state before the request.
    const sim::TransmitterValues before = device.Model().Values();
    const sim::ReplyPlan plan = device.Respond(sim::Request{GetParam().request});
    EXPECT_TRUE(plan.segments.empty());
    EXPECT_FALSE(plan.hangUp);
    const sim::TransmitterValues after = device.Model().Values();
    EXPECT_EQ(after.identity, before.identity);
    EXPECT_EQ(after.firmware, before.firmware);
    EXPECT_EQ(after.damping, before.damping);
    EXPECT_EQ(after.offset, before.offset);
}

// Requests are dropped for four reasons: a checksum that does not add up (01 + 21 + 00 needs 0xDE,
// not 0xDF), a code without a value, data of the wrong width for its code, and a set of a value
// that can only be read. The identity row has the right eight bytes, so its width is not what
// stops it.
INSTANTIATE_TEST_SUITE_P(
    Requests, SimDeviceSilence,
    testing::Values(SilentCase{"bad_checksum", {0x01, 0x21, 0x00, 0xDF}},
                    SilentCase{"bad_checksum_set", {0x01, 0x2C, 0x01, 0x05, 0xCE}},
                    SilentCase{"code_0", sim::BuildRequest(0)}, SilentCase{"code_39", sim::BuildRequest(39)},
                    SilentCase{"code_40", sim::BuildRequest(40)},
                    SilentCase{"code_41", sim::BuildRequest(41)},
                    SilentCase{"code_51", sim::BuildRequest(51)},
                    SilentCase{"code_255", sim::BuildRequest(255)},
                    SilentCase{"damping_two_bytes", sim::BuildRequest(44, {5, 0})},
                    SilentCase{"offset_one_byte", sim::BuildRequest(48, {1})},
                    SilentCase{"identity_set", sim::BuildRequest(33, {'X', 'Y', 0, 0, 0, 0, 0, 0})},
                    SilentCase{"firmware_set", sim::BuildRequest(34, {9, 9})},
                    SilentCase{"voltage_set", sim::BuildRequest(36, sim::EncodeF32(1.0f))}),
    ByName{});

struct EchoCase {
    std::string name;
    std::uint8_t code;
    Bytes sent;
    Bytes echoed;
};

void PrintTo(const EchoCase& row, std::ostream* os) {
    *os << row.name;
}

class SimDeviceEchoFault : public testing::TestWithParam<EchoCase> {};

// An echo fault makes a set store a value other than the one sent and answer with it, so a later
// get agrees with the wrong answer. Its count of 1 must survive the two gets that come first, be
// spent by the first set, and leave the second set to work normally.
TEST_P(SimDeviceEchoFault, StoresAndEchoesAnotherValue) {
    sim::Device device;
    device.Faults().Add({sim::FaultKind::Echo, GetParam().code, 1});
    EXPECT_EQ(Respond(device, GetParam().code).Answer(), Respond(device, GetParam().code).Answer())
        << "a get does not take an echo fault";
    EXPECT_EQ(Respond(device, GetParam().code, GetParam().sent).Answer(),
              sim::BuildAnswer(0x06, GetParam().echoed));
    EXPECT_EQ(Respond(device, GetParam().code).Answer(), sim::BuildAnswer(0x06, GetParam().echoed));
    EXPECT_EQ(Respond(device, GetParam().code, GetParam().sent).Answer(),
              sim::BuildAnswer(0x06, GetParam().sent))
        << "the fault was for one set";
}

// The altered value is itself one the device could hold. Offset moves from 1.5 to 2.5, while the
// other rows differ in the lowest bit of the first byte: 5 to 4, 2 to 3 and 0x15 to 0x14.
INSTANTIATE_TEST_SUITE_P(Kinds, SimDeviceEchoFault,
                         testing::Values(EchoCase{"offset", 48, sim::EncodeF32(1.5f), sim::EncodeF32(2.5f)},
                                         EchoCase{"damping", 44, {5}, {4}}, EchoCase{"probe", 43, {2}, {3}},
                                         EchoCase{
                                             "date", 45, {0x15, 0x03, 0x24, 0x20}, {0x14, 0x03, 0x24, 0x20}}),
                         ByName{});

// The faults are added one at a time, and the first two have a count of 1. Each is used up by the
// request that follows it, so it can't take the request meant for the next fault.
TEST(SimDeviceFaults, CarryOutTheRequestAndShapeOnlyTheAnswer) {
    sim::Device device;
    device.Faults().Add({sim::FaultKind::Silence, 44, 1});
    EXPECT_TRUE(Respond(device, 44, {7}).segments.empty());
    // The set took effect although its answer was suppressed.
    EXPECT_EQ(device.Model().Values().damping, 7);

    // Code -1 matches any code. The plan sends nothing and asks for the line to be closed.
    device.Faults().Add({sim::FaultKind::Hangup, -1, 1});
    const sim::ReplyPlan hangUp = Respond(device, 33);
    EXPECT_TRUE(hangUp.segments.empty());
    EXPECT_TRUE(hangUp.hangUp);
    EXPECT_EQ(hangUp.requestText, "identity?  [fault hangupx1: line closed]");

    // A count of -1 never runs out, and 300 is the pause in milliseconds. Here an answer does go
    // out, so the note is added to the answer text, without an x part because there is no limit.
    device.Faults().Add({sim::FaultKind::Delay, 36, -1, 300});
    const sim::ReplyPlan delayed = Respond(device, 36);
    ASSERT_EQ(delayed.segments.size(), 1u);
    EXPECT_EQ(delayed.segments[0].pause.count(), 300);
    EXPECT_EQ(delayed.answerText, "voltage 0  [fault delay:300@36]");
}

}  // namespace
