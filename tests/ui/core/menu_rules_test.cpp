// When the main window's menu commands can be chosen: the one table behind
// the greying of the items and the commands' own check.
#include "ui/core/menu_rules.h"

#include "resources/resource_ids.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr MenuState Nothing{};
constexpr MenuState Device{true, false, false, false, false};
constexpr MenuState Records{false, true, false, false, false};
constexpr MenuState Recording{false, false, true, false, false};
constexpr MenuState WritableHistory{false, false, false, true, false};
constexpr MenuState Demonstration{false, false, false, false, true};
constexpr MenuState Everything{true, true, true, true, true};

struct RuleCase {
    const char* name;
    int command;
    MenuState state;
    bool enabled;
};

class MenuRule : public testing::TestWithParam<RuleCase> {};

TEST_P(MenuRule, DecidesWhetherTheCommandCanBeChosen) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(MenuCommandEnabled(c.command, c.state), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRule,
    testing::Values(RuleCase{"SaveWithoutDevice", SaveConfigurationCommand, Nothing, false},
                    RuleCase{"SaveWithRecordsAndRecording", SaveConfigurationCommand, {false, true, true, true}, false},
                    RuleCase{"SaveWithDevice", SaveConfigurationCommand, Device, true},
                    RuleCase{"LoadWithoutDevice", LoadConfigurationCommand, Nothing, false},
                    RuleCase{"LoadWithRecordsAndRecording", LoadConfigurationCommand, {false, true, true, true}, false},
                    RuleCase{"LoadWithDevice", LoadConfigurationCommand, Device, true},
                    RuleCase{"RecordsWithoutRecords", SaveCalibrationRecordsCommand, {true, false, true, true}, false},
                    RuleCase{"RecordsKeptWithoutDevice", SaveCalibrationRecordsCommand, Records, true},
                    RuleCase{"CertificateWithoutRecords", CertificateCommand, {true, false, true, true}, false},
                    RuleCase{"CertificateKeptWithoutDevice", CertificateCommand, Records, true},
                    RuleCase{"HistoryWithNothing", HistoryWindowCommand, Nothing, true},
                    RuleCase{"HistoryDatabaseWithNothing", HistoryDatabaseCommand, Nothing, true},
                    RuleCase{"LiveValuesWithoutDevice", RecordLiveValuesCommand, Nothing, false},
                    RuleCase{"LiveValuesWithDevice", RecordLiveValuesCommand, Device, true},
                    // A running recording can be stopped after the device has gone.
                    RuleCase{"LiveValuesStopWithoutDevice", RecordLiveValuesCommand, Recording, true},
                    RuleCase{"FindWithNothing", FindTransmitterCommand, Nothing, true},
                    RuleCase{"TraceWithNothing", RecordTraceCommand, Nothing, true},
                    RuleCase{"TrendWithNothing", TrendWindowCommand, Nothing, true},
                    RuleCase{"GuideWithNothing", UserGuideCommand, Nothing, true},
                    RuleCase{"AboutWithNothing", AboutCommand, Nothing, true},
                    RuleCase{"ExitWithNothing", ExitMenuCommand, Nothing, true},
                    // A change of the policy needs the history to write it in, never a device.
                    RuleCase{"PolicyWithoutWritableHistory", CalibrationPolicyCommand, {true, true, true, false, true}, false},
                    RuleCase{"PolicyWithWritableHistoryAlone", CalibrationPolicyCommand, WritableHistory, true},
                    // The Demo menu while the demo is the port chosen, connected or not.
                    RuleCase{"DemoProbeWithADevice", DemoProbe401Command, {true, true, true, true, false}, false},
                    RuleCase{"DemoProbeOnTheDemo", DemoProbe401Command, Demonstration, true},
                    RuleCase{"DemoAirOnTheDemo", DemoProbeAirCommand, Demonstration, true},
                    RuleCase{"DemoFaultWithADevice", DemoConverterPulledOutCommand, Device, false},
                    RuleCase{"DemoNormalLineOnTheDemo", DemoNormalLineCommand, Demonstration, true},
                    RuleCase{"SaveOnTheDemoNotConnected", SaveConfigurationCommand, Demonstration, false},
                    RuleCase{"SaveWithEverything", SaveConfigurationCommand, Everything, true}),
    ByName{});

// The main window greys the items of the listed commands one by one: the
// commands that some state refuses.
TEST(MenuRules, ListsTheCommandsThatCanBeGreyed) {
    std::set<int> listed;
    for (int index = 0; index < RuledMenuCommandCount(); ++index) listed.insert(RuledMenuCommand(index));
    EXPECT_EQ(listed, (std::set<int>{SaveConfigurationCommand, LoadConfigurationCommand, SaveCalibrationRecordsCommand,
                                     CertificateCommand, RecordLiveValuesCommand, DemoProbe401Command,
                                     DemoProbe700Command, DemoProbe1001Command, DemoProbeAirCommand,
                                     DemoNormalLineCommand, DemoNoAnswerCommand, DemoDamagedAnswerCommand,
                                     DemoConverterPulledOutCommand, CalibrationPolicyCommand}));
}

}  // namespace
