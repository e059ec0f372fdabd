/*
 * Runs the transmitter's typed commands against a scripted device and checks both directions: the
 * request bytes that reach the line and the value made from the answer. Answered plays back the
 * given data bytes while the command runs, and its last argument is the request's length where
 * that is not the four bytes of a get. A request is 01, the code, the data length, the data and a
 * checksum that makes the low byte of the sum zero. Sets are answered with another value than the
 * one sent, which shows that the caller's variable takes the echo.
 */
#include "link/transmitter_commands.h"

#include "tests/link/scripted_device.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace {

using Commands = LinkOnScriptedDevice;

struct IdentityCase {
    Bytes data;
    bool compatible;
    const char* text;
};

// GoogleTest finds this by argument lookup and uses it in its messages. The quotes make the
// trailing blank of "VQ8 " visible.
void PrintTo(const IdentityCase& row, std::ostream* os) { *os << '"' << row.text << '"'; }

class IdentityRules : public Commands, public testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityRules, AcceptsOnlyTheExactTexts) {
    std::optional<std::string> identity;
    // The lambda hands Answered a success flag, while the captured optional keeps the text for the
    // checks below.
    ASSERT_TRUE(Answered(GetParam().data, [&] { return (identity = Identity(link)).has_value(); }));
    EXPECT_EQ(request, (Bytes{0x01, 0x21, 0x00, 0xDE}));
    EXPECT_EQ(identity, GetParam().text);
    EXPECT_EQ(IsCompatibleIdentity(identity), GetParam().compatible);
}

// A text that is not accepted is still read successfully; the compatibility check alone turns it
// down. Case and a trailing blank both count, while the zero bytes that pad the text to eight do
// not belong to it.
INSTANTIATE_TEST_SUITE_P(
    Texts, IdentityRules,
    testing::Values(IdentityCase{{'V', 'Q', '8', 0, 0, 0, 0, 0}, true, "VQ8"},
                    IdentityCase{{'V', 'Q', '8', ' ', 0, 0, 0, 0}, false, "VQ8 "},
                    IdentityCase{{'T', 'K', '9', 'D', '5', '3', 0, 0}, true, "TK9D53"},
                    IdentityCase{{'v', 'q', '8', 0, 0, 0, 0, 0}, false, "vq8"},
                    // Eight characters still end: the ninth byte is always zero.
                    IdentityCase{{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, false, "ABCDEFGH"}));

TEST_F(Commands, FailedIdentityIsNone) {
    // Nobody plays the device here, so the request stays unanswered and the command has no text to
    // return.
    EXPECT_EQ(Identity(link), std::nullopt);
    EXPECT_FALSE(IsCompatibleIdentity(std::nullopt));
}

TEST_F(Commands, FirmwareBytesAreMinorThenMajor) {
    std::uint16_t version = 0;
    ASSERT_TRUE(Answered({0x03, 0x01}, [&] { return FirmwareVersion(link, version); }));
    EXPECT_EQ(request, (Bytes{0x01, 0x22, 0x00, 0xDD}));
    // The low byte comes first: 03 01 on the line is 0103 hex, version 1.03.
    EXPECT_EQ(version, 0x0103);
}

TEST_F(Commands, DateBytesReadAsPackedBcd) {
    std::uint32_t date = 0;
    ASSERT_TRUE(Answered({0x15, 0x03, 0x24, 0x20}, [&] { return GetCalibrationDate(link, date); }));
    // Four bytes, low byte first, whose hex digits read as year, month and day: 15 03 24 20
    // becomes 20240315.
    EXPECT_EQ(date, 0x20240315u);
}

TEST_F(Commands, DateIsWrittenDayFirstAndTakesTheEcho) {
    std::uint32_t date = 0x20241231;
    ASSERT_TRUE(Answered({0, 0, 0, 0}, [&] { return SetCalibrationDate(link, date); }, 8));
    EXPECT_EQ(request, (Bytes{0x01, 0x2D, 0x04, 0x31, 0x12, 0x24, 0x20, 0x47}));
    // The echoed zeros are no calendar date and are stored all the same: the set takes what the
    // device returns without judging it.
    EXPECT_EQ(date, 0u);
}

TEST_F(Commands, SerialNumberIsSigned) {
    std::int32_t number = 0;
    ASSERT_TRUE(Answered({0xFE, 0xFF, 0xFF, 0xFF}, [&] { return SerialNumber(link, number); }));
    // FE FF FF FF is FFFFFFFE with the low byte first, which is -2 in a signed 32-bit number.
    EXPECT_EQ(number, -2);
}

TEST_F(Commands, SetDampingTakesTheEcho) {
    std::uint8_t damping = 5;
    EXPECT_TRUE(Answered({29}, [&] { return SetDamping(link, damping); }, 5));
    EXPECT_EQ(request, (Bytes{0x01, 0x2C, 0x01, 0x05, 0xCD}));
    EXPECT_EQ(damping, 29);
}

TEST_F(Commands, SetOffsetTakesTheEcho) {
    float offset = 1.5f;
    ASSERT_TRUE(Answered({0x00, 0x00, 0xA0, 0x3F}, [&] { return SetOffset(link, offset); }, 8));
    EXPECT_EQ(offset, 1.25f);
}

// Each operation sends its own code with the value's width.
struct CodeCase {
    const char* name;
    std::uint8_t code;
    std::size_t width;
    bool (*run)(TransmitterLink&);
};

void PrintTo(const CodeCase& row, std::ostream* os) { *os << row.name; }

class CommandCodes : public Commands, public testing::WithParamInterface<CodeCase> {};

TEST_P(CommandCodes, SendsItsCodeAndWantsItsWidth) {
    const CodeCase& param = GetParam();
    // Round brackets matter: they make width zero bytes, where braces would make a list of the two
    // numbers. A command that expected another width would refuse this answer for its length.
    ASSERT_TRUE(Answered(Bytes(param.width, 0), [&] { return param.run(link); }));
    // 01, the code and a zero length leave FF minus the code as checksum. For code 35, 01 + 23 +
    // 00 + DC is 100 hex.
    EXPECT_EQ(request, (Bytes{0x01, param.code, 0x00, static_cast<std::uint8_t>(0xFF - param.code)}));
}

// Turns a command of any value type into one function signature, so that floats, bytes and
// integers can share a table. The value read is dropped.
template <typename T, bool (*Operation)(TransmitterLink&, T&)>
bool Run(TransmitterLink& link) {
    T value{};
    return Operation(link, value);
}

// Codes are decimal here: 48 is the 30 hex seen in a frame. The width is one byte for the types
// and the damping, four for the rest.
INSTANTIATE_TEST_SUITE_P(
    Gets, CommandCodes,
    testing::Values(CodeCase{"SerialNumber", 35, 4, Run<std::int32_t, SerialNumber>},
                    CodeCase{"Voltage", 36, 4, Run<float, GetVoltage>},
                    CodeCase{"Value", 37, 4, Run<float, GetValue>},
                    CodeCase{"Ratio", 38, 4, Run<float, GetRatio>},
                    CodeCase{"OutputType", 42, 1, Run<std::uint8_t, GetOutputType>},
                    CodeCase{"ProbeType", 43, 1, Run<std::uint8_t, GetProbeType>},
                    CodeCase{"Damping", 44, 1, Run<std::uint8_t, GetDamping>},
                    CodeCase{"CalibrationDate", 45, 4, Run<std::uint32_t, GetCalibrationDate>},
                    CodeCase{"Min", 46, 4, Run<float, GetMin>},
                    CodeCase{"Max", 47, 4, Run<float, GetMax>},
                    CodeCase{"Offset", 48, 4, Run<float, GetOffset>},
                    CodeCase{"Slope", 49, 4, Run<float, GetSlope>},
                    CodeCase{"Depth", 50, 4, Run<float, GetDepth>}),
    ByName());

}  // namespace

namespace {

// Needs no width, unlike the table of gets, because these commands all send a float.
struct SetCase {
    const char* name;
    std::uint8_t code;
    bool (*set)(TransmitterLink&, float&);
};

void PrintTo(const SetCase& row, std::ostream* os) { *os << row.name; }

class RealSets : public Commands, public testing::WithParamInterface<SetCase> {};

TEST_P(RealSets, SendTheValueAndTakeTheEcho) {
    float value = 2.0f;  // 00 00 00 40, echoed as 3.0 = 00 00 40 40
    ASSERT_TRUE(Answered({0x00, 0x00, 0x40, 0x40}, [&] { return GetParam().set(link, value); }, 8));
    // Must be fatal: the lines below index into the request and cut off its last byte.
    ASSERT_EQ(request.size(), 8u);
    EXPECT_EQ(request[1], GetParam().code);
    // Without 01 and the code in front and the checksum behind, the length and the value's four
    // bytes remain.
    EXPECT_EQ(Bytes(request.begin() + 2, request.end() - 1), (Bytes{0x04, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(value, 3.0f);
}

// The codes are those of the matching gets. The length byte tells the two apart: 00 asks for the
// value, 04 brings a new one.
INSTANTIATE_TEST_SUITE_P(Codes, RealSets,
                         testing::Values(SetCase{"Min", 46, SetMin}, SetCase{"Max", 47, SetMax},
                                         SetCase{"Offset", 48, SetOffset}, SetCase{"Slope", 49, SetSlope},
                                         SetCase{"Depth", 50, SetDepth}),
                         ByName());

TEST_F(Commands, SetProbeTypeTakesTheEcho) {
    std::uint8_t type = ProbeChlorine;
    ASSERT_TRUE(Answered({ProbePh}, [&] { return SetProbeType(link, type); }, 5));
    // ProbeChlorine goes out as 02, and 01 + 2B + 01 + 02 + D1 is 100 hex.
    EXPECT_EQ(request, (Bytes{0x01, 0x2B, 0x01, 0x02, 0xD1}));
    EXPECT_EQ(type, ProbePh);
}

}  // namespace
