// The configuration file: what it writes, that it reads back the same
// values, and the message for each kind of bad file.
#include "core/configuration_file.h"
#include "core/round_trip_real.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Checks the configuration file from both directions around one fixed example: Sample() is the
// values, SampleText the exact text they must become. The writing tests turn Sample(), often with
// some fields changed, into JSON and read it back, while the refusal tests change one piece of
// SampleText and compare the whole message. UnsavableValue is tested on its own, on values that
// must be stopped before they reach a file. A change to either example must be made in the other
// too.
ConfigurationFile Sample() {
    ConfigurationFile file;
    file.toolVersion = "0.1.0";
    file.savedAt = "2026-12-21T04:05:06+01:00";
    DeviceConfiguration& device = file.device;
    device.identity = "VQ8";
    // The high byte stands before the point and the low byte takes two digits after it, so this is
    // "1.03" in the text.
    device.firmware = 0x0103;
    device.serialNumber = 100001;
    device.outputType = 1;
    device.probeType = 0;
    device.calibrationDate = 0x20240315;
    device.damping = 7;
    device.offset = 1.5f;
    device.slope = -59.16f;
    device.depth = 0.1f;
    device.min = -2.5f;
    // A whole number keeps ".0" in the file, as "10000000000.0", though RoundTripText alone gives
    // "10000000000".
    device.max = 1e10f;
    return file;
}

// The BadFiles rows search this text for pieces to replace, and NotJson also counts lines and
// columns in it, so a new key, another order or other spacing changes what those rows must expect.
const char* const SampleText = R"({
  "format": "VQ8 configuration",
  "formatVersion": 1,
  "tool": "0.1.0",
  "saved": "2026-12-21T04:05:06+01:00",
  "identity": "VQ8",
  "firmware": "1.03",
  "serialNumber": 100001,
  "outputType": 1,
  "probeType": 0,
  "calibrationDate": "2024-03-15",
  "damping": 7,
  "offset": 1.5,
  "slope": -59.16,
  "depth": 0.1,
  "min": -2.5,
  "max": 10000000000.0
}
)";

// Compares bit patterns because == is too lenient for a round trip: -0.0f == 0.0f holds, although
// the sign bit differs.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ConfigurationFile, WritesEveryValueInItsOrder) {
    EXPECT_EQ(ConfigurationJson(Sample()), SampleText);
}

TEST(ConfigurationFile, ReadsBackWhatItWrote) {
    ConfigurationFile file = Sample();
    file.device.identity = "TK9D53";
    // The high byte 0x1A is no pair of decimal digits, yet it must come back unchanged. A date
    // with such a digit is refused instead, as the HexDate row shows.
    file.device.firmware = 0x1A05;
    file.device.serialNumber = -1;
    // 3 is the highest probe type the reader takes; 2 for the output type and 30 for the damping
    // below are the upper limits as well.
    file.device.probeType = 3;
    file.device.outputType = 2;
    // A zero date is a value of its own and must neither be refused nor come back as some other
    // date.
    file.device.calibrationDate = 0;
    file.device.damping = 30;
    file.device.offset = -0.0f;
    file.device.depth = FLT_MAX;
    // The smallest float above zero, which would become 0 if the text had too few digits or the
    // reader rounded it away.
    file.device.min = std::numeric_limits<float>::denorm_min();
    const ConfigurationReading reading = ReadConfiguration(ConfigurationJson(file));
    // Must stay an ASSERT: the next line dereferences the optional, which is empty after a
    // refusal. The problem is printed because it tells which key was refused and why.
    ASSERT_TRUE(reading.file.has_value()) << reading.problem.place << ": " << reading.problem.reason;
    const DeviceConfiguration& read = reading.file->device;
    EXPECT_EQ(reading.file->toolVersion, "0.1.0");
    EXPECT_EQ(reading.file->savedAt, "2026-12-21T04:05:06+01:00");
    EXPECT_EQ(read.identity, "TK9D53");
    EXPECT_EQ(read.firmware, 0x1A05);
    EXPECT_EQ(read.serialNumber, -1);
    EXPECT_EQ(read.probeType, 3);
    EXPECT_EQ(read.outputType, 2);
    EXPECT_EQ(read.calibrationDate, 0u);
    EXPECT_EQ(read.damping, 30);
    EXPECT_TRUE(SameBits(read.offset, -0.0f));
    EXPECT_TRUE(SameBits(read.slope, -59.16f));
    EXPECT_TRUE(SameBits(read.depth, FLT_MAX));
    EXPECT_TRUE(SameBits(read.min, std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(SameBits(read.max, 1e10f));
}

TEST(ConfigurationFile, EveryFiniteFloatReadsBackTheSame) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(14);
    ConfigurationFile file = Sample();
    for (int round = 0; round < 20000; ++round) {
        // Random bits rather than random values reach all exponents alike, tiny and huge ones
        // included. The cast is there because the generator's result type may be wider than the 32
        // bits that are copied into the float.
        auto bits = static_cast<std::uint32_t>(random());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and the infinities cannot be saved. They fill one exponent out of 256, so about 78
        // of the 20000 rounds end here.
        if (!std::isfinite(value)) continue;
        file.device.slope = value;
        const ConfigurationReading reading = ReadConfiguration(ConfigurationJson(file));
        ASSERT_TRUE(reading.file.has_value()) << RoundTripText(value);
        ASSERT_TRUE(SameBits(reading.file->device.slope, value)) << RoundTripText(value);
    }
}

TEST(RoundTripReal, IsTheShortestText) {
    EXPECT_EQ(RoundTripText(-59.16f), "-59.16");
    EXPECT_EQ(RoundTripText(0.1f), "0.1");
    // The sign of zero has to survive, or -0.0f would read back with other bits.
    EXPECT_EQ(RoundTripText(-0.0f), "-0");
    // Shortest refers to the digits needed, not to the characters: 1e10 is written out although
    // "1e+10" would be shorter, while 1e17 below takes an exponent.
    EXPECT_EQ(RoundTripText(1e10f), "10000000000");
    EXPECT_EQ(RoundTripText(20.0f), "20");
    EXPECT_EQ(RoundTripText(1e-7f), "1e-07");
    EXPECT_EQ(RoundTripText(1e17f), "1e+17");
    EXPECT_EQ(RoundTripText(16777216.0f), "16777216");
    // All eight digits are needed, as 3.402823e+38 already reads as a smaller float.
    EXPECT_EQ(RoundTripText(FLT_MAX), "3.4028235e+38");
}

struct ValueCase {
    const char* name;
    // A plain function pointer, so the lambdas in the rows cannot capture anything.
    void (*change)(DeviceConfiguration&);
    const char* expected;  // empty: saved
};

void PrintTo(const ValueCase& row, std::ostream* os) { *os << row.name; }

class SavableValues : public testing::TestWithParam<ValueCase> {};

TEST_P(SavableValues, OnlyWhatLoadsAgainIsSaved) {
    DeviceConfiguration device = Sample().device;
    GetParam().change(device);
    // An empty optional means that the value can be saved; value_or turns it into the empty text
    // that the Sample row expects.
    EXPECT_EQ(UnsavableValue(device).value_or(""), GetParam().expected);
}

// The numeric rows use the first value past each limit, 3, 4 and 31, and BadFiles has rows for the
// same three, so saving and loading are held to the same ranges. In HexDate the month byte is
// 0x0A, which the message shows as "0a".
INSTANTIATE_TEST_SUITE_P(
    Cases, SavableValues,
    testing::Values(
        ValueCase{"Sample", [](DeviceConfiguration&) {}, ""},
        ValueCase{"OutputType3", [](DeviceConfiguration& d) { d.outputType = 3; }, "output type 3 is unknown"},
        ValueCase{"ProbeType4", [](DeviceConfiguration& d) { d.probeType = 4; }, "probe type 4 is unknown"},
        ValueCase{"Damping31", [](DeviceConfiguration& d) { d.damping = 31; }, "damping 31 is above 30"},
        ValueCase{"NanOffset", [](DeviceConfiguration& d) { d.offset = std::nanf(""); }, "the offset is not a finite number"},
        ValueCase{"InfiniteMax", [](DeviceConfiguration& d) { d.max = -INFINITY; }, "the max is not a finite number"},
        ValueCase{"HexDate", [](DeviceConfiguration& d) { d.calibrationDate = 0x20240A15; },
                  "the calibration date 2024-0a-15 is not in digits"},
        ValueCase{"ControlInIdentity", [](DeviceConfiguration& d) { d.identity = "V\x01"; },
                  "the identity holds a character that is not printable"}),
    ByName());

// A bad file: the sample with one change, and the message it must give.
// After a syntax error the parser's own words follow the message.
struct BadFile {
    const char* name;
    // Holds its own copy, because Replaced returns a temporary that a pointer would outlive.
    std::string text;
    // The complete message with the path, or only its beginning when parserWordsFollow is set.
    const char* message;
    bool parserWordsFollow = false;
};

void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }

// Replaces the first match only, so a row must pick a piece that is unique up to there: "VQ8" with
// both quotes passes over the format line and hits the identity.
std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = SampleText;
    const std::size_t at = text.find(from);
    // A piece that is not found gives a text that is not JSON, so the row fails with a message
    // that quotes the wrong place instead of testing an unchanged sample.
    if (at == std::string::npos) return "<" + from + " not in the sample>";
    return text.replace(at, from.size(), to);
}

class BadFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedWithFilePlaceAndReason) {
    const ConfigurationReading reading = ReadConfiguration(GetParam().text);
    ASSERT_FALSE(reading.file.has_value());
    const std::string text = FileProblemText("C:\\backup\\a.json", reading.problem);
    const std::string message = GetParam().message;
    // The parser's own wording is not pinned down; such rows check the place and the beginning,
    // and then only that something follows.
    if (!GetParam().parserWordsFollow) {
        EXPECT_EQ(text, message);
        return;
    }
    EXPECT_EQ(text.substr(0, message.size()), message);
    EXPECT_GT(text.size(), message.size()) << "the parser's reason follows";
}

// Several rows sit right at a limit. Larger has 65537 blanks, one more than 64 KiB, and is refused
// for its size, not as blank. NotJson points at the second comma: two spaces, nine characters of
// key, colon, space and 7 fill columns 1 to 14, the commas 15 and 16. -1e999 overflows even a
// double and is "not finite", whereas 1e39 fits a double but no float. 3.40282357e38 lies just
// past the point where rounding still gives FLT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    testing::Values(
        BadFile{"Empty", "", "C:\\backup\\a.json: line 1: the file is empty"},
        BadFile{"Larger", std::string(64 * 1024 + 1, ' '), "C:\\backup\\a.json: line 1: the file is larger than 64 KiB"},
        BadFile{"OnlyBlanks", "  \n", "C:\\backup\\a.json: line 2, column 1: not JSON: ", true},
        BadFile{"NotJson", Replaced("\"damping\": 7,", "\"damping\": 7,,"),
                "C:\\backup\\a.json: line 12, column 16: not JSON: ", true},
        BadFile{"Array", "[1, 2]\n", "C:\\backup\\a.json: line 1: the file holds no JSON object"},
        BadFile{"NoFormat", Replaced("  \"format\": \"VQ8 configuration\",\n", ""),
                "C:\\backup\\a.json: key \"format\": is missing: this is not a VQ8 configuration file"},
        BadFile{"OtherFormat", Replaced("\"VQ8 configuration\"", "\"VQ9 configuration\""),
                "C:\\backup\\a.json: key \"format\": \"VQ9 configuration\" is another format than \"VQ8 configuration\""},
        BadFile{"NewerVersion", Replaced("\"formatVersion\": 1", "\"formatVersion\": 2"),
                "C:\\backup\\a.json: key \"formatVersion\": version 2 is newer than this tool reads (1)"},
        BadFile{"VersionZero", Replaced("\"formatVersion\": 1", "\"formatVersion\": 0"),
                "C:\\backup\\a.json: key \"formatVersion\": version 0 is unknown"},
        BadFile{"VersionText", Replaced("\"formatVersion\": 1", "\"formatVersion\": \"1\""),
                "C:\\backup\\a.json: key \"formatVersion\": \"1\" is not a whole number"},
        BadFile{"MissingKey", Replaced("  \"slope\": -59.16,\n", ""), "C:\\backup\\a.json: key \"slope\": is missing"},
        BadFile{"DuplicateKey", Replaced("\"damping\": 7,", "\"damping\": 7, \"damping\": 8,"),
                "C:\\backup\\a.json: key \"damping\": appears twice"},
        BadFile{"UnknownKey", Replaced("\"damping\": 7,", "\"damping\": 7, \"dampng\": 8,"),
                "C:\\backup\\a.json: key \"dampng\": is not a key of a VQ8 configuration"},
        BadFile{"DampingText", Replaced("\"damping\": 7", "\"damping\": \"7\""),
                "C:\\backup\\a.json: key \"damping\": \"7\" is not a whole number"},
        BadFile{"DampingReal", Replaced("\"damping\": 7", "\"damping\": 7.5"),
                "C:\\backup\\a.json: key \"damping\": 7.5 is not a whole number"},
        BadFile{"Damping31", Replaced("\"damping\": 7", "\"damping\": 31"),
                "C:\\backup\\a.json: key \"damping\": 31 is outside 0 to 30"},
        BadFile{"DampingNegative", Replaced("\"damping\": 7", "\"damping\": -1"),
                "C:\\backup\\a.json: key \"damping\": -1 is outside 0 to 30"},
        BadFile{"ProbeType4", Replaced("\"probeType\": 0", "\"probeType\": 4"),
                "C:\\backup\\a.json: key \"probeType\": 4 is outside 0 to 3"},
        BadFile{"ProbeTypeHuge", Replaced("\"probeType\": 0", "\"probeType\": 18446744073709551615"),
                "C:\\backup\\a.json: key \"probeType\": 18446744073709551615 is outside 0 to 3"},
        BadFile{"OutputType3", Replaced("\"outputType\": 1", "\"outputType\": 3"),
                "C:\\backup\\a.json: key \"outputType\": 3 is outside 0 to 2"},
        BadFile{"SerialAboveInt32", Replaced("100001", "2147483648"),
                "C:\\backup\\a.json: key \"serialNumber\": 2147483648 is outside -2147483648 to 2147483647"},
        BadFile{"OffsetText", Replaced("\"offset\": 1.5", "\"offset\": \"1.5\""),
                "C:\\backup\\a.json: key \"offset\": \"1.5\" is not a number"},
        BadFile{"OffsetNull", Replaced("\"offset\": 1.5", "\"offset\": null"),
                "C:\\backup\\a.json: key \"offset\": null is not a number"},
        BadFile{"SlopeOverflows", Replaced("-59.16", "-1e999"),
                "C:\\backup\\a.json: key \"slope\": the number is not finite"},
        BadFile{"MaxAboveFloat", Replaced("10000000000.0", "1e39"),
                "C:\\backup\\a.json: key \"max\": 1e+39 is outside the range of the device's reals"},
        BadFile{"MaxJustAboveFloat", Replaced("10000000000.0", "3.40282357e38"),
                "C:\\backup\\a.json: key \"max\": 3.40282357e+38 is outside the range of the device's reals"},
        BadFile{"IdentityLong", Replaced("\"VQ8\"", "\"VQ8VQ8VQ8\""),
                "C:\\backup\\a.json: key \"identity\": \"VQ8VQ8VQ8\" is longer than 8 characters"},
        BadFile{"FirmwareNumber", Replaced("\"1.03\"", "1.03"), "C:\\backup\\a.json: key \"firmware\": 1.03 is not a text"},
        BadFile{"FirmwareBad", Replaced("\"1.03\"", "\"1.3\""),
                "C:\\backup\\a.json: key \"firmware\": \"1.3\" is not a firmware version such as \"1.03\""},
        BadFile{"DateBad", Replaced("\"2024-03-15\"", "\"15.03.2024\""),
                "C:\\backup\\a.json: key \"calibrationDate\": \"15.03.2024\" is not a date such as \"2024-03-15\""}),
    ByName());

}  // namespace
