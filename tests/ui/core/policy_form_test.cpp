// The calibration policy dialog's form: a field for every key, what each
// shows, and what OK makes of the typed texts: the policy whole, or a
// refusal that names the field and changes nothing.
#include "ui/core/policy_form.h"

#include "resources/resource_ids.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The fields as the dialog shows `policy`, with some texts typed over.
Texts Form(const CalibrationPolicy& policy, const Texts& typed = {}) {
    Texts texts;
    for (const PolicyField& field : PolicyFields()) {
        std::string text = PolicyFieldText(policy, field.key);
        for (const auto& [key, over] : typed) {
            if (key == field.key) text = over;
        }
        texts.emplace_back(field.key, text);
    }
    return texts;
}

TEST(PolicyFields, EveryKeyButTheLogoHasOneFieldOfItsOwn) {
    std::set<std::string> keys;
    std::set<int> items;
    for (const PolicyField& field : PolicyFields()) {
        EXPECT_TRUE(IsPolicyKey(field.key)) << field.key;
        EXPECT_TRUE(keys.insert(field.key).second) << field.key << " twice";
        EXPECT_TRUE(items.insert(field.item).second) << field.item << " twice";
        EXPECT_FALSE(field.name.empty()) << field.key;
    }
    for (const std::string& key : PolicyKeys()) {
        EXPECT_EQ(keys.count(key), key == "organisation.logo" ? 0u : 1u) << key;
    }
}

TEST(PolicyFields, AProbeTypesRulesAreItsRowAndPhsOffsetTheLastOffsetColumn) {
    const auto itemOf = [](const std::string& key) {
        for (const PolicyField& field : PolicyFields()) {
            if (field.key == key) return field.item;
        }
        return 0;
    };
    EXPECT_EQ(itemOf("ph.interval-days"), PolicyRuleItem);
    EXPECT_EQ(itemOf("ph.offset-within"), PolicyRuleItem + 4);
    EXPECT_EQ(itemOf("ph.stable-seconds-max"), PolicyRuleItem + 5);
    EXPECT_EQ(itemOf("redox.slope-max"), PolicyRuleItem + 12);
    EXPECT_EQ(itemOf("chlorine.offset-min"), PolicyRuleItem + 23);
    EXPECT_EQ(itemOf("oxygen.stable-seconds-max"), PolicyRuleItem + 35);
    EXPECT_EQ(itemOf("ph.standards"), PolicyStandardsItem);
    EXPECT_EQ(itemOf("organisation.address"), PolicyAddressItem);
}

TEST(PolicyFieldText, NoneIsAnEmptyFieldAndTheAddressHasTheFieldsLineEnds) {
    CalibrationPolicy policy = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(policy, {{"organisation.address", "Am Wehr 3\n12345 Nordstadt"},
                                          {"chlorine.offset-max", "12.5"}}));
    EXPECT_EQ(PolicyFieldText(policy, "ph.slope-min"), "90.0");
    EXPECT_EQ(PolicyFieldText(policy, "ph.offset-within"), "25.0");
    EXPECT_EQ(PolicyFieldText(policy, "ph.interval-days"), "");
    EXPECT_EQ(PolicyFieldText(policy, "ph.standards"), "");
    EXPECT_EQ(PolicyFieldText(policy, "ph.standard-tolerance"), "0.05");
    EXPECT_EQ(PolicyFieldText(policy, "redox.slope-min"), "");
    EXPECT_EQ(PolicyFieldText(policy, "chlorine.offset-max"), "12.5");
    EXPECT_EQ(PolicyFieldText(policy, "organisation.name"), "");
    EXPECT_EQ(PolicyFieldText(policy, "organisation.address"), "Am Wehr 3\r\n12345 Nordstadt");
}

// A form read back unchanged is the policy it showed, logo and all.
TEST(ReadPolicyForm, TheFormOfAPolicyReadsBackAsIt) {
    CalibrationPolicy policy = DefaultPolicy();
    const std::string logo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x');
    ASSERT_FALSE(SetPolicyValues(policy, {{"ph.interval-days", "180"},
                                          {"ph.standards", "4.01 7.00"},
                                          {"redox.offset-min", "-20.0"},
                                          {"oxygen.slope-max", "1.250"},
                                          {"organisation.name", "Wasserwerk Nord"},
                                          {"organisation.address", "Am Wehr 3\n12345 Nordstadt"},
                                          {"organisation.logo", logo}}));
    const PolicyFormReading reading = ReadPolicyForm(policy, Form(policy));
    ASSERT_TRUE(reading.policy) << reading.problem;
    EXPECT_TRUE(*reading.policy == policy);
    EXPECT_EQ(reading.policy->organisation.logo, logo);
}

struct FormCase {
    const char* name;
    Texts typed;
    const char* problem;  // empty: taken
    int item;
};

class PolicyFormReadings : public testing::TestWithParam<FormCase> {};

TEST_P(PolicyFormReadings, TakeTheWholeOrNameTheFieldToCorrect) {
    const FormCase& c = GetParam();
    const CalibrationPolicy shown = DefaultPolicy();
    const PolicyFormReading reading = ReadPolicyForm(shown, Form(shown, c.typed));
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_EQ(reading.item, c.item);
    EXPECT_EQ(reading.policy.has_value(), std::string(c.problem).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolicyFormReadings,
    testing::Values(
        FormCase{"TextThatIsNoNumber", {{"ph.slope-min", "abc"}}, "pH slope min: \"abc\" is no number", PolicyRuleItem + 1},
        FormCase{"NegativeInterval",
                 {{"redox.interval-days", "-5"}},
                 "Redox interval (days): \"-5\" is negative: the interval is a number of days from 1 to 3650, or none",
                 PolicyRuleItem + 10},
        FormCase{"LowAboveHigh",
                 {{"ph.slope-min", "103"}, {"ph.slope-max", "102.0"}},
                 "pH slope min: the slope's low limit 103.0 is above its high limit 102.0", PolicyRuleItem + 1},
        FormCase{"OffsetLowAboveHigh",
                 {{"chlorine.offset-min", "5"}, {"chlorine.offset-max", "-5"}},
                 "Chlorine offset min: the offset's low limit 5.0 is above its high limit -5.0", PolicyRuleItem + 23},
        FormCase{"TooManyDecimals",
                 {{"oxygen.stable-seconds-max", "12.25"}},
                 "Oxygen stable within (s): \"12.25\" has more than 1 decimals: figures are judged as shown, with 1",
                 PolicyRuleItem + 35},
        FormCase{"StandardsOnePointCouldMatchBoth",
                 {{"ph.standards", "4.00 4.05"}},
                 "pH standards: pH 4.00 and 4.05 lie within twice the tolerance (0.05) of each other: one point could "
                 "match both",
                 PolicyStandardsItem},
        FormCase{"EmptyTolerance", {{"ph.standard-tolerance", ""}}, "pH standard tolerance: \"\" is no number",
                 PolicyToleranceItem},
        FormCase{"NameWithAControlCharacter",
                 {{"organisation.name", "Wasser\twerk"}},
                 "Organisation name: the text holds a control character", PolicyNameItem},
        FormCase{"ChangesTaken",
                 {{"ph.interval-days", "180"}, {"ph.slope-min", "95,0"}, {"ph.offset-within", " "},
                  {"redox.offset-max", "40.0"}, {"organisation.name", ""}},
                 "", 0}),
    ByName{});

TEST(ReadPolicyForm, EmptyFieldsSetNoneAndACommaIsAPoint) {
    const CalibrationPolicy shown = DefaultPolicy();
    const PolicyFormReading reading =
        ReadPolicyForm(shown, Form(shown, {{"ph.interval-days", "180"}, {"ph.slope-min", "95,0"}, {"ph.slope-max", ""}}));
    ASSERT_TRUE(reading.policy) << reading.problem;
    const ProbeRules& ph = reading.policy->probes[0];
    EXPECT_EQ(ph.intervalDays, 180);
    EXPECT_EQ(ph.slopeMin, 95.0);
    EXPECT_FALSE(ph.slopeMax.has_value());
    EXPECT_EQ(ph.offsetWithin, 25.0);
}

// Reset to defaults fills every rule's field, and the form read back is the
// tool's rules with the organisation as it was typed.
TEST(ResetFieldTexts, AreTheToolsRulesAndLeaveTheOrganisation) {
    CalibrationPolicy shown = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(shown, {{"ph.interval-days", "90"}, {"ph.slope-min", "95"},
                                         {"redox.offset-max", "40"}, {"organisation.name", "Wasserwerk Nord"}}));
    Texts form = Form(shown);
    const std::vector<std::pair<int, std::string>> reset = ResetFieldTexts();
    std::set<int> items;
    for (const auto& [item, text] : reset) {
        items.insert(item);
        for (const PolicyField& field : PolicyFields()) {
            if (field.item != item) continue;
            for (auto& [key, typed] : form) {
                if (key == field.key) typed = text;
            }
        }
    }
    EXPECT_EQ(items.count(PolicyNameItem) + items.count(PolicyAddressItem), 0u);
    EXPECT_EQ(items.count(PolicyRuleItem + 1), 1u);
    EXPECT_EQ(items.count(PolicyToleranceItem), 1u);
    const PolicyFormReading reading = ReadPolicyForm(shown, form);
    ASSERT_TRUE(reading.policy) << reading.problem;
    EXPECT_TRUE(reading.policy->probes == DefaultPolicy().probes);
    EXPECT_EQ(reading.policy->organisation.name, "Wasserwerk Nord");
}

TEST(ReasonProblem, ABlankReasonIsRefused) {
    for (const char* blank : {"", "   ", " \r\n\t"}) {
        EXPECT_TRUE(ReasonProblem(blank).has_value()) << '"' << blank << '"';
    }
    EXPECT_FALSE(ReasonProblem("SOP-12 rev. 3").has_value());
}

TEST(LastChangeText, SaysWhoAndWhenOrThatTheDefaultsApply) {
    EXPECT_EQ(LastChangeText(PolicyInForce{}), "Never changed: the tool's defaults apply.");
    PolicyInForce changed;
    changed.rowId = "7c1f0a52-2d4b-4c8e-9a57-1b2c3d4e5f60";
    changed.setAtUtc = "2027-01-04T09:31:05Z";
    changed.setBy = "anna";
    changed.reason = "SOP-12 rev. 3\nsigned off";
    EXPECT_EQ(LastChangeText(changed), "Last changed 2027-01-04 09:31 UTC by anna: SOP-12 rev. 3 signed off");
}

}  // namespace
