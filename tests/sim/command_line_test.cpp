#include "sim/command_line.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

std::optional<sim::CommandLine> Parse(const std::vector<std::string_view>& arguments) {
    std::string error;
    auto line = sim::ParseCommandLine(arguments, error);
    EXPECT_EQ(line.has_value(), error.empty()) << error;
    return line;
}

TEST(SimCommandLine, ReadsEveryOption) {
    const auto line = Parse({"--set", "identity=TK9D53", "--set=damping=5", "--set", "offset=1.5", "--set",
                             "date=2024-03-15", "--fault", "silence@36x1", "--fault=split:300", "--pace",
                             "--turnaround", "15", "--noise=0.5", "--seed", "9", "--trace", "--no-stdin"});
    ASSERT_TRUE(line.has_value());
    const sim::TransmitterValues& values = line->options.values;
    EXPECT_EQ(values.identity, (std::array<std::uint8_t, 8>{'T', 'K', '9', 'D', '5', '3', 0, 0}));
    EXPECT_EQ(values.damping, 5);
    EXPECT_EQ(values.offset, 1.5f);
    EXPECT_EQ(values.calibrationDate, (std::array<std::uint8_t, 4>{0x15, 0x03, 0x24, 0x20}));
    ASSERT_EQ(line->faults.size(), 2u);
    EXPECT_EQ(sim::FaultText(line->faults[0]), "silence@36x1");
    EXPECT_EQ(sim::FaultText(line->faults[1]), "split:300");
    EXPECT_TRUE(line->options.pace);
    EXPECT_EQ(line->options.turnaround.count(), 15);
    EXPECT_EQ(line->options.noiseMillivolts, 0.5f);
    EXPECT_EQ(line->options.noiseSeed, 9u);
    EXPECT_TRUE(line->trace);
    EXPECT_FALSE(line->readStdin);
    EXPECT_FALSE(line->help);
}

TEST(SimCommandLine, DefaultsToAPlainVq8ReadingStdin) {
    const auto line = Parse({});
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->options.values.identity, sim::TransmitterValues{}.identity);
    EXPECT_FALSE(line->options.pace);
    EXPECT_TRUE(line->readStdin);
    EXPECT_FALSE(line->trace);
    EXPECT_TRUE(line->faults.empty());
}

struct BadCase {
    std::string name;
    std::vector<std::string_view> arguments;
};

void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

class SimBadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(SimBadCommandLine, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(sim::ParseCommandLine(GetParam().arguments, error).has_value());
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimBadCommandLine,
                         testing::Values(BadCase{"unknown_option", {"--colour"}},
                                         BadCase{"missing_value", {"--set"}},
                                         BadCase{"setting_without_equals", {"--set", "damping"}},
                                         BadCase{"unknown_setting", {"--set", "colour=red"}},
                                         BadCase{"bad_setting_value", {"--set", "damping=many"}},
                                         BadCase{"bad_fault", {"--fault", "silence:5"}},
                                         BadCase{"negative_turnaround", {"--turnaround", "-1"}},
                                         BadCase{"flag_with_value", {"--pace=yes"}}),
                         ByName{});

TEST(SimCommandLine, UsageListsTheOptions) {
    const auto line = Parse({"--help"});
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->help);
    for (const char* option :
         {"--set", "--fault", "--pace", "--turnaround", "--noise", "--trace", "--no-stdin"}) {
        EXPECT_NE(sim::UsageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
