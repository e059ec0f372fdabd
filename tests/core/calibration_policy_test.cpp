// The plant's calibration policy: every key set from its text and shown
// back, each refusal with its reason and nothing changed, the whole
// policy's checks, the policy file read back the same and refused whole,
// and the defaults, which pass what the quality bands call good or
// acceptable.
#include "core/base64_text.h"
#include "core/calibration_policy.h"
#include "core/calibration_quality.h"
#include "core/calibration_verdict.h"
#include "core/logo_image.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string Png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'p');
const std::string Jpeg = std::string("\xff\xd8\xff\xe0", 4) + std::string(40, 'j');

struct SetCase {
    const char* name;
    const char* key;
    std::string value;
    const char* shown;  // the value's text after it was set, or the problem's reason when it is refused
    bool refused;
};

class PolicyValues : public testing::TestWithParam<SetCase> {};

TEST_P(PolicyValues, AreSetAndShownOrRefusedWithTheirReason) {
    const SetCase& row = GetParam();
    CalibrationPolicy policy = DefaultPolicy();
    const CalibrationPolicy before = policy;
    const std::optional<PolicyValueProblem> problem = SetPolicyValue(policy, row.key, row.value);
    if (row.refused) {
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->key, row.key);
        EXPECT_EQ(problem->reason, row.shown);
        EXPECT_TRUE(policy == before);
        return;
    }
    ASSERT_FALSE(problem.has_value()) << PolicyProblemText(*problem);
    EXPECT_EQ(PolicyValueText(policy, row.key), row.shown);
    // The text shown is taken back as the same value.
    CalibrationPolicy again = DefaultPolicy();
    if (std::string(row.key) != "organisation.logo") {
        ASSERT_FALSE(SetPolicyValue(again, row.key, PolicyValueText(policy, row.key)).has_value());
        EXPECT_TRUE(again == policy);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PolicyValues,
    testing::Values(
        SetCase{"Interval", "ph.interval-days", "365", "365", false},
        SetCase{"IntervalWithSpaces", "oxygen.interval-days", " 30 ", "30", false},
        SetCase{"IntervalNone", "ph.interval-days", "none", "none", false},
        SetCase{"IntervalNegative", "ph.interval-days", "-3", "\"-3\" is negative: the interval is a number of days from 1 to 3650, or none", true},
        SetCase{"IntervalZero", "redox.interval-days", "0", "\"0\" is outside 1 to 3650 days (none for no interval)", true},
        SetCase{"IntervalTooLong", "redox.interval-days", "3651", "\"3651\" is outside 1 to 3650 days (none for no interval)", true},
        SetCase{"IntervalFraction", "ph.interval-days", "30.5", "\"30.5\" is not a whole number", true},
        SetCase{"IntervalNoNumber", "ph.interval-days", "a year", "\"a year\" is no number", true},
        SetCase{"SlopeMin", "ph.slope-min", "95", "95.0", false},
        SetCase{"SlopeMinComma", "ph.slope-min", "95,5", "95.5", false},
        SetCase{"SlopeTooManyDecimals", "ph.slope-min", "95.05",
                "\"95.05\" has more than 1 decimals: figures are judged as shown, with 1", true},
        SetCase{"SlopeNegativePh", "ph.slope-max", "-102", "\"-102\" is negative: the slope is a per cent of the Nernst slope", true},
        SetCase{"SlopeNoNumber", "ph.slope-max", "1e2", "\"1e2\" is no number", true},
        SetCase{"SlopeEmpty", "ph.slope-max", "", "\"\" is no number", true},
        SetCase{"SlopeNone", "ph.slope-max", "none", "none", false},
        SetCase{"OtherSlope", "chlorine.slope-min", "-180.25", "-180.250", false},
        SetCase{"OtherSlopeDecimals", "oxygen.slope-max", "9.1234",
                "\"9.1234\" has more than 3 decimals: figures are judged as shown, with 3", true},
        SetCase{"OffsetWithin", "ph.offset-within", "15", "15.0", false},
        SetCase{"OffsetWithinNegative", "ph.offset-within", "-15", "\"-15\" is negative: the offset is judged by its magnitude", true},
        SetCase{"OffsetMin", "redox.offset-min", "-20.5", "-20.5", false},
        SetCase{"NoOffsetWithinForRedox", "redox.offset-within", "5", "is no key of the calibration policy (see vq8ctl policy --help)", true},
        SetCase{"NoOffsetMinForPh", "ph.offset-min", "5", "is no key of the calibration policy (see vq8ctl policy --help)", true},
        SetCase{"StableSeconds", "ph.stable-seconds-max", "15", "15.0", false},
        SetCase{"StableSecondsZero", "ph.stable-seconds-max", "0", "\"0\" is not above 0 seconds", true},
        SetCase{"Standards", "ph.standards", "4.01 7", "4.01 7.00", false},
        SetCase{"StandardsSemicolon", "ph.standards", "7,00; 4,01", "7.00 4.01", false},
        SetCase{"StandardsNone", "ph.standards", "none", "none", false},
        SetCase{"StandardsThree", "ph.standards", "4.01 7.00 10.01",
                "\"4.01 7.00 10.01\" names more than 2 standards: a calibration has two points", true},
        SetCase{"StandardOutsidePh", "ph.standards", "4.01 15", "pH 15 is outside 0 to 14", true},
        SetCase{"StandardNoNumber", "ph.standards", "4.01 seven", "\"seven\" is no number", true},
        SetCase{"StandardsEmpty", "ph.standards", " ", "\" \" names no standard (none for no standard)", true},
        SetCase{"Tolerance", "ph.standard-tolerance", "0.1", "0.10", false},
        SetCase{"ToleranceZero", "ph.standard-tolerance", "0", "\"0\" is outside 0.01 to 1.00 pH", true},
        SetCase{"ToleranceNone", "ph.standard-tolerance", "none", "\"none\" is no number", true},
        SetCase{"Name", "organisation.name", "Müller Wasser GmbH", "Müller Wasser GmbH", false},
        SetCase{"NameLineBreak", "organisation.name", "A\nB", "the text holds a control character", true},
        SetCase{"NameTooLong", "organisation.name", std::string(201, 'n'), "the text is longer than 200 characters", true},
        SetCase{"Address", "organisation.address", "Werkstr. 1\r\n12345 Stadt", "Werkstr. 1\n12345 Stadt", false},
        SetCase{"AddressTab", "organisation.address", "a\tb", "the text holds a control character", true},
        SetCase{"LogoPng", "organisation.logo", Png, "PNG, 48 bytes", false},
        SetCase{"LogoJpeg", "organisation.logo", Jpeg, "JPEG, 44 bytes", false},
        SetCase{"LogoNone", "organisation.logo", "none", "none", false},
        SetCase{"LogoGif", "organisation.logo", "GIF89a....", "the file is no PNG or JPEG picture", true},
        SetCase{"LogoEmpty", "organisation.logo", "", "the file is empty", true},
        SetCase{"LogoTooLarge", "organisation.logo", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(MaxLogoSize, 'x'),
                "the file is larger than 256 KiB", true},
        SetCase{"UnknownKey", "ph.colour", "red", "is no key of the calibration policy (see vq8ctl policy --help)", true}),
    ByName());

struct WholeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;
    const char* key;  // of the problem, empty for none
    const char* reason;
};

class WholePolicy : public testing::TestWithParam<WholeCase> {};

TEST_P(WholePolicy, IsCheckedTogetherAndTakenAllOrNothing) {
    const WholeCase& row = GetParam();
    CalibrationPolicy policy = DefaultPolicy();
    const std::optional<PolicyValueProblem> problem = SetPolicyValues(policy, row.values);
    if (std::string(row.key).empty()) {
        ASSERT_FALSE(problem.has_value()) << PolicyProblemText(*problem);
        for (const auto& [key, value] : row.values) EXPECT_NE(PolicyValueText(policy, key), "") << key;
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(PolicyProblemText(*problem), std::string(row.key) + ": " + row.reason);
    EXPECT_TRUE(policy == DefaultPolicy());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, WholePolicy,
    testing::Values(
        WholeCase{"ANarrowerRange", {{"ph.slope-min", "95"}, {"ph.slope-max", "102"}}, "", ""},
        WholeCase{"LowAboveHigh", {{"ph.slope-min", "106"}}, "ph.slope-min",
                  "the slope's low limit 106.0 is above its high limit 105.0"},
        WholeCase{"LowAboveHighAfterAGoodOne", {{"ph.interval-days", "30"}, {"ph.slope-max", "80"}}, "ph.slope-min",
                  "the slope's low limit 90.0 is above its high limit 80.0"},
        WholeCase{"OffsetLowAboveHigh", {{"oxygen.offset-min", "5"}, {"oxygen.offset-max", "-5"}}, "oxygen.offset-min",
                  "the offset's low limit 5.0 is above its high limit -5.0"},
        WholeCase{"LowEqualsHigh", {{"redox.slope-min", "1"}, {"redox.slope-max", "1"}}, "", ""},
        WholeCase{"StandardsTooClose", {{"ph.standards", "7.00 7.10"}}, "ph.standards",
                  "pH 7.00 and 7.10 lie within twice the tolerance (0.05) of each other: one point could match both"},
        WholeCase{"StandardsCloseWithASmallTolerance",
                  {{"ph.standard-tolerance", "0.02"}, {"ph.standards", "7.00 7.10"}}, "", ""},
        WholeCase{"AValueRefusedOnTheWay", {{"ph.interval-days", "30"}, {"ph.slope-min", "x"}}, "ph.slope-min",
                  "\"x\" is no number"}),
    ByName());

TEST(CalibrationPolicy, TheDefaultsAreTheToolsBandsWithNoInterval) {
    const CalibrationPolicy policy = DefaultPolicy();
    EXPECT_EQ(PolicyValueText(policy, "ph.slope-min"), "90.0");
    EXPECT_EQ(PolicyValueText(policy, "ph.slope-max"), "105.0");
    EXPECT_EQ(PolicyValueText(policy, "ph.offset-within"), "25.0");
    for (const std::string& key : PolicyKeys()) {
        if (key.find("interval-days") != std::string::npos || key.find("redox.") == 0 || key.find("chlorine.") == 0 ||
            key.find("oxygen.") == 0 || key.find("stable-seconds") != std::string::npos || key == "ph.standards" ||
            key == "organisation.logo") {
            EXPECT_EQ(PolicyValueText(policy, key), "none") << key;
        }
    }
    EXPECT_FALSE(PolicyProblem(policy).has_value());
    EXPECT_EQ(PolicyKeys().size(), 7u + 3u * 6u + 3u);
}

// What the bands call good or acceptable passes the default policy; what
// they call worn or out of range fails it, the range check's own edge aside.
TEST(CalibrationPolicy, TheDefaultsPassWhatTheBandsAccept) {
    const ProbeRules rules = RulesOf(DefaultPolicy(), 0);
    for (double percent = 80.0; percent <= 110.0; percent += 0.05) {
        for (const float offset : {0.0f, -14.96f, 15.04f, 24.96f, -25.04f, 25.06f, -30.0f}) {
            const float slope = static_cast<float>(-percent * 59.16 / 100.0);
            const CalibrationResult result{offset, slope, std::fabs(offset) > 25.0f || slope > -50.0f};
            const QualityBand band = GradePh(result);
            JudgedFigures figures;
            figures.offset = offset;
            figures.slope = slope;
            const bool passes = JudgeFigures(rules, figures).Passes();
            const bool accepted = band == QualityBand::Good || band == QualityBand::Acceptable;
            // |offset| 25.04 is out of range for the range check, and shown as 25.0.
            if (std::fabs(offset) > 25.0f && std::fabs(offset) < 25.05f) continue;
            EXPECT_EQ(passes, accepted) << percent << " % " << offset << " mV";
        }
    }
}

TEST(PolicyFile, ReadsBackWhatItWrote) {
    CalibrationPolicy policy = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(policy, {{"ph.interval-days", "180"},
                                          {"ph.slope-min", "95"},
                                          {"ph.standards", "4.01 7.00"},
                                          {"ph.stable-seconds-max", "20"},
                                          {"oxygen.offset-max", "3.5"},
                                          {"organisation.name", "Plant \"Nord\""},
                                          {"organisation.address", "Weg 1\n12345 Ort"},
                                          {"organisation.logo", Png}})
                     .has_value());
    const std::string text = PolicyJson(policy, "1.4.0");
    EXPECT_NE(text.find("\"format\": \"VQ8 calibration policy\""), std::string::npos);
    EXPECT_NE(text.find("\"ph.interval-days\": 180"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ph.standards\": [\n    4.01,\n    7.0\n  ]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"redox.interval-days\": null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"organisation.logo\": \"data:image/png;base64,"), std::string::npos) << text;
    const PolicyReading reading = ReadPolicy(text);
    ASSERT_TRUE(reading.policy.has_value()) << FileProblemText("policy", reading.problem);
    EXPECT_TRUE(*reading.policy == policy);
    EXPECT_TRUE(PolicyDifferences(policy, *reading.policy).empty());
}

struct FileCase {
    const char* name;
    std::string from;  // replaced in the defaults' file by `to`
    std::string to;
    const char* place;
    const char* reason;
};

class PolicyFileRefusal : public testing::TestWithParam<FileCase> {};

TEST_P(PolicyFileRefusal, IsRefusedWholeNamingTheKey) {
    const FileCase& row = GetParam();
    std::string text = PolicyJson(DefaultPolicy(), "1.4.0");
    const std::size_t at = text.find(row.from);
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, row.from.size(), row.to);
    const PolicyReading reading = ReadPolicy(text);
    EXPECT_FALSE(reading.policy.has_value());
    EXPECT_EQ(reading.problem.place, row.place);
    EXPECT_EQ(reading.problem.reason, row.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PolicyFileRefusal,
    testing::Values(
        FileCase{"AnotherFormat", "VQ8 calibration policy", "VQ8 configuration", "key \"format\"",
                 "\"VQ8 configuration\" is another format than \"VQ8 calibration policy\""},
        FileCase{"NewerVersion", "\"formatVersion\": 1", "\"formatVersion\": 2", "key \"formatVersion\"",
                 "version 2 is newer than this tool reads (1)"},
        FileCase{"MissingKey", "  \"ph.slope-max\": 105.0,\n", "", "key \"ph.slope-max\"", "is missing"},
        FileCase{"UnknownKey", "\"ph.slope-max\"", "\"ph.slope-top\"", "key \"ph.slope-top\"",
                 "is not a key of a VQ8 calibration policy"},
        FileCase{"TwiceAKey", "\"ph.slope-max\": 105.0,", "\"ph.slope-max\": 105.0, \"ph.slope-max\": 104.0,",
                 "key \"ph.slope-max\"", "appears twice"},
        FileCase{"ATextForANumber", "\"ph.slope-max\": 105.0", "\"ph.slope-max\": \"105\"", "key \"ph.slope-max\"",
                 "\"105\" is not a number"},
        FileCase{"NegativeInterval", "\"ph.interval-days\": null", "\"ph.interval-days\": -7", "key \"ph.interval-days\"",
                 "\"-7\" is negative: the interval is a number of days from 1 to 3650, or none"},
        FileCase{"LowAboveHigh", "\"ph.slope-min\": 90.0", "\"ph.slope-min\": 110.0", "key \"ph.slope-min\"",
                 "the slope's low limit 110.0 is above its high limit 105.0"},
        FileCase{"StandardsNoList", "\"ph.standards\": []", "\"ph.standards\": 7", "key \"ph.standards\"",
                 "7 is not a list of numbers"},
        FileCase{"LogoNoPicture", "\"organisation.logo\": null", "\"organisation.logo\": \"data:image/png;base64,AAAA\"",
                 "key \"organisation.logo\"", "the text is no PNG or JPEG picture of at most 256 KiB as a data: URI"},
        FileCase{"NameNull", "\"organisation.name\": \"\"", "\"organisation.name\": null", "key \"organisation.name\"",
                 "null is not a value of this key"},
        FileCase{"Syntax", "\"ph.slope-max\": 105.0,", "\"ph.slope-max\": 105.0", "line 8, column 20",
                 "not JSON: syntax error while parsing object - unexpected string literal; expected '}'"}),
    ByName());

TEST(PolicyFile, EmptyAndTooLargeAreRefusedUnread) {
    EXPECT_EQ(ReadPolicy("").problem.reason, "the file is empty");
    EXPECT_EQ(ReadPolicy("[]").problem.reason, "the file holds no JSON object");
    EXPECT_EQ(ReadPolicy(std::string(MaxPolicyFileSize + 1, ' ')).problem.reason, "the file is larger than 512 KiB");
}

TEST(PolicyDifferences, NameEachKeyThatChangedWithBothValues) {
    CalibrationPolicy after = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(after, {{"ph.slope-min", "95"}, {"ph.interval-days", "365"}, {"organisation.logo", Png}})
                     .has_value());
    const std::vector<PolicyDifference> differences = PolicyDifferences(DefaultPolicy(), after);
    EXPECT_EQ(PolicyChangesText(differences),
              "ph.interval-days none -> 365; ph.slope-min 90.0 -> 95.0; organisation.logo none -> PNG, 48 bytes");
    CalibrationPolicy otherLogo = after;
    std::string same = Png;
    same.back() = 'q';
    ASSERT_FALSE(SetPolicyValue(otherLogo, "organisation.logo", same).has_value());
    ASSERT_EQ(PolicyDifferences(after, otherLogo).size(), 1u);
    EXPECT_EQ(PolicyChangesText({}), "no change");
}

TEST(ProbeRulesJson, KeepsOneTypesRulesAndRefusesWhatIsNone) {
    CalibrationPolicy policy = DefaultPolicy();
    ASSERT_FALSE(SetPolicyValues(policy, {{"chlorine.interval-days", "90"}, {"chlorine.offset-min", "-2.5"}}).has_value());
    const std::string text = ProbeRulesJson(RulesOf(policy, 2), 2);
    EXPECT_EQ(text, R"({"interval-days":90,"slope-min":null,"slope-max":null,"offset-min":-2.5,"offset-max":null,)"
                    R"("stable-seconds-max":null})");
    const std::optional<ProbeRules> read = ReadProbeRules(text, 2);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == RulesOf(policy, 2));
    EXPECT_TRUE(ReadProbeRules(ProbeRulesJson(RulesOf(policy, 0), 0), 0) == RulesOf(policy, 0));
    for (const char* wrong : {"", "[]", R"({"interval-days":90})", "{\"interval-days\":-1,\"slope-min\":null,"
                              "\"slope-max\":null,\"offset-min\":null,\"offset-max\":null,\"stable-seconds-max\":null}"}) {
        EXPECT_FALSE(ReadProbeRules(wrong, 2).has_value()) << wrong;
    }
}

TEST(Base64Text, EncodesAndDecodesEveryPadding) {
    const struct {
        std::string bytes;
        std::string text;
    } rows[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Base64Text(row.bytes), row.text);
        EXPECT_EQ(Base64Bytes(row.text), row.bytes) << row.text;
    }
    for (const char* wrong : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zm9"}) EXPECT_FALSE(Base64Bytes(wrong).has_value()) << wrong;
}

TEST(LogoImage, IsAPngOrAJpegAsADataUri) {
    EXPECT_EQ(LogoDataUri("\xff\xd8\xff"), "data:image/jpeg;base64,/9j/");
    EXPECT_EQ(LogoFromDataUri(LogoDataUri(Png)), Png);
    EXPECT_FALSE(LogoFromDataUri("data:image/jpeg;base64," + Base64Text(Png)).has_value());
    EXPECT_FALSE(LogoFromDataUri("data:image/gif;base64,R0lG").has_value());
}

}  // namespace
