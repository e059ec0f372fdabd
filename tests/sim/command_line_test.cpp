/*
 * Checks how a list of argument strings becomes a sim::CommandLine. Accepted lists go through the
 * Parse helper, which also checks that the error text stays empty, and then the fields are
 * compared one by one. Refused lists sit in a table of BadCase rows that call ParseCommandLine
 * directly and must return nothing and leave a reason. The tests share no state, since each call
 * gets its own error string.
 */
#include "sim/command_line.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

// Ties the two results together: a value must come with an empty error, and a missing value with a
// filled one. It uses EXPECT because gtest's ASSERT macros return void and can't stand in a
// function that returns a value. A failed parse therefore still reaches the caller, which has to
// assert has_value() before it dereferences.
std::optional<sim::CommandLine> Parse(const std::vector<std::string_view>& arguments) {
    std::string error;
    auto line = sim::ParseCommandLine(arguments, error);
    EXPECT_EQ(line.has_value(), error.empty()) << error;
    return line;
}

TEST(SimCommandLine, ReadsEveryOption) {
    const auto line = Parse({"--set", "identity=TK9D53", "--set=damping=5", "--set", "offset=1.5", "--set",
                             "date=2024-03-15", "--fault", "silence@36x1", "--fault=split:300", "--pace",
                             "--turnaround", "15", "--latency=16", "--noise=0.5", "--seed", "9", "--trace", "--no-stdin"});
    ASSERT_TRUE(line.has_value());
    const sim::TransmitterValues& values = line->options.values;
    // Six characters are given for eight bytes, so the remaining two are filled with zeros.
    EXPECT_EQ(values.identity, (std::array<std::uint8_t, 8>{'T', 'K', '9', 'D', '5', '3', 0, 0}));
    EXPECT_EQ(values.damping, 5);
    EXPECT_EQ(values.offset, 1.5f);
    // The date is held as decimal digits packed two to a byte, day first: 2024-03-15 becomes 15,
    // 03, 24, 20, with the low half of the year before the high half.
    EXPECT_EQ(values.calibrationDate, (std::array<std::uint8_t, 4>{0x15, 0x03, 0x24, 0x20}));
    ASSERT_EQ(line->faults.size(), 2u);
    EXPECT_EQ(sim::FaultText(line->faults[0]), "silence@36x1");
    EXPECT_EQ(sim::FaultText(line->faults[1]), "split:300");
    EXPECT_TRUE(line->options.pace);
    EXPECT_EQ(line->options.turnaround.count(), 15);
    EXPECT_EQ(line->options.latency.count(), 16);
    EXPECT_EQ(line->options.noiseMillivolts, 0.5f);
    EXPECT_EQ(line->options.noiseSeed, 9u);
    EXPECT_TRUE(line->trace);
    EXPECT_FALSE(line->readStdin);
    EXPECT_FALSE(line->help);
}

TEST(SimCommandLine, ReadsDriftAndSteps) {
    const auto line = Parse({"--drift", "-2.5", "--step=20@10", "--step", "-5", "--step", "1.5@0.25"});
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->options.driftMillivoltsPerMinute, -2.5f);
    ASSERT_EQ(line->options.steps.size(), 3u);
    EXPECT_EQ(line->options.steps[0].millivolts, 20.0f);
    // The part after @ is in seconds and is stored in milliseconds, so 10 becomes 10000 and 0.25
    // below becomes 250. A step without @ applies after 0.
    EXPECT_EQ(line->options.steps[0].after.count(), 10000);
    EXPECT_EQ(line->options.steps[1].millivolts, -5.0f);
    EXPECT_EQ(line->options.steps[1].after.count(), 0);
    EXPECT_EQ(line->options.steps[2].after.count(), 250);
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
    // These are views, so each row must be built from text that outlives the test run. String
    // literals do.
    std::vector<std::string_view> arguments;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

class SimBadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(SimBadCommandLine, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(sim::ParseCommandLine(GetParam().arguments, error).has_value());
    EXPECT_FALSE(error.empty());
}

// Each row breaks one rule. Several values are partly readable and must still be refused whole:
// "16ms" starts with a number, "inf" is a floating-point value but not a finite one, and "5@-1"
// has good millivolts with a negative time.
INSTANTIATE_TEST_SUITE_P(Arguments, SimBadCommandLine,
                         testing::Values(BadCase{"unknown_option", {"--colour"}},
                                         BadCase{"missing_value", {"--set"}},
                                         BadCase{"setting_without_equals", {"--set", "damping"}},
                                         BadCase{"unknown_setting", {"--set", "colour=red"}},
                                         BadCase{"bad_setting_value", {"--set", "damping=many"}},
                                         BadCase{"bad_fault", {"--fault", "silence:5"}},
                                         BadCase{"negative_turnaround", {"--turnaround", "-1"}},
                                         BadCase{"drift_not_a_number", {"--drift", "fast"}},
                                         BadCase{"drift_infinite", {"--drift", "inf"}},
                                         BadCase{"step_without_millivolts", {"--step", "@10"}},
                                         BadCase{"step_negative_time", {"--step", "5@-1"}},
                                         BadCase{"step_bad_time", {"--step", "5@soon"}},
                                         BadCase{"latency_not_a_number", {"--latency", "16ms"}},
                                         BadCase{"flag_with_value", {"--pace=yes"}}),
                         ByName{});

TEST(SimCommandLine, UsageListsTheOptions) {
    // Asking for help is a successful parse with the help flag set, not an error.
    const auto line = Parse({"--help"});
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->help);
    for (const char* option :
         {"--set", "--fault", "--pace", "--turnaround", "--latency", "--noise", "--drift", "--step", "--trace",
          "--no-stdin"}) {
        EXPECT_NE(sim::UsageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
