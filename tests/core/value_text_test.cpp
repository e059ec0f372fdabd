/*
 * Checks the texts shown for integers, versions, dates and the codes of probe and output types.
 * One table serves all five formatters: each row carries a pointer to a small adapter, which
 * narrows the 32-bit value to the type its formatter takes. The test body calls that pointer and
 * compares the result.
 */
#include "core/value_text.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct TextCase {
    const char* name;
    // Having one signature for all adapters lets rows for different formatters stand in the same
    // table.
    std::string (*format)(std::uint32_t);
    std::uint32_t value;
    const char* text;
};

void PrintTo(const TextCase& row, std::ostream* os) { *os << row.name; }

// The bits are reinterpreted as signed, so 0xFFFFFFFF becomes -1.
std::string Integer(std::uint32_t bits) { return IntegerText(static_cast<std::int32_t>(bits)); }
std::string Version(std::uint32_t value) { return VersionText(static_cast<std::uint16_t>(value)); }
std::string Date(std::uint32_t value) { return DateText(value); }
std::string Probe(std::uint32_t code) { return ProbeTypeName(static_cast<std::uint8_t>(code)); }
std::string Output(std::uint32_t code) { return OutputTypeName(static_cast<std::uint8_t>(code)); }

class ValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, GivesTheFieldText) {
    EXPECT_EQ(GetParam().format(GetParam().value), GetParam().text);
}

// A version prints its high byte without a leading zero and its low byte as two hex digits: 0x000A
// gives "0.0a". Dates are hex digits split 4-2-2, with no check that they form a date. Codes
// beyond the known ones still get a name: the probe rows fit code modulo 4 (5 gives 1, Redox), the
// output rows code modulo 3 (4 gives 1, 255 gives 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextTest,
    testing::Values(TextCase{"IntegerZero", Integer, 0, "0"},
                    TextCase{"IntegerSerial", Integer, 100001, "100001"},
                    TextCase{"IntegerAllOnesIsMinusOne", Integer, 0xFFFFFFFFu, "-1"},
                    TextCase{"IntegerSmallest", Integer, 0x80000000u, "-2147483648"},
                    TextCase{"VersionOnePointThree", Version, 0x0103, "1.03"},
                    TextCase{"VersionLowerCaseHex", Version, 0x1A05, "1a.05"},
                    TextCase{"VersionMajorZero", Version, 0x000A, "0.0a"},
                    TextCase{"VersionLargest", Version, 0xFFFF, "ff.ff"},
                    TextCase{"Date", Date, 0x20240315, "2024-03-15"},
                    TextCase{"DateZero", Date, 0, "0000-00-00"},
                    TextCase{"DateNotBcdShowsHex", Date, 0xABCDEF1Au, "abcd-ef-1a"},
                    TextCase{"ProbePh", Probe, 0, "pH"},
                    TextCase{"ProbeRedox", Probe, 1, "Redox"},
                    TextCase{"ProbeChlorine", Probe, 2, "Chlorine"},
                    TextCase{"ProbeOxygen", Probe, 3, "Oxygen"},
                    TextCase{"ProbeFiveIsRedox", Probe, 5, "Redox"},
                    TextCase{"ProbeByteMax", Probe, 255, "Oxygen"},
                    TextCase{"OutputPassive", Output, 0, "Passive 4 to 20 mA"},
                    TextCase{"OutputActiveCurrent", Output, 1, "Active 0 to 20 mA"},
                    TextCase{"OutputActiveVoltage", Output, 2, "Active 0 to 10 V"},
                    TextCase{"OutputThreeIsPassive", Output, 3, "Passive 4 to 20 mA"},
                    TextCase{"OutputFourIsActiveCurrent", Output, 4, "Active 0 to 20 mA"},
                    TextCase{"OutputByteMax", Output, 255, "Passive 4 to 20 mA"}),
    ByName());

}  // namespace
