// vq8ctl against the demonstration transmitter inside it (--port demo): the
// commands without a device, its probe in the buffer chosen, and nothing in
// the service history.
#include "tests/cli/ctl_process.h"
#include "tests/cli/simulated_transmitter.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// vq8ctl with `arguments`, `input` on its standard input.
CtlResult RunCtl(const std::vector<std::string>& arguments, const std::string& input = "") {
    CtlProcess ctl(arguments);
    ctl.Write(input);
    ctl.CloseInput();
    const std::optional<int> code = ctl.WaitForExit();
    return {code, ctl.Out(), ctl.Err()};
}

std::string DefaultHistoryFile() {
    return ScratchDataHome() + "/vq8config/history.sqlite";
}

// The figure after "Label: " in read's output.
double Field(const std::string& out, const std::string& label) {
    for (const std::string& line : Lines(out)) {
        if (line.rfind(label + ": ", 0) == 0) return std::stod(line.substr(label.size() + 2));
    }
    ADD_FAILURE() << "no " << label << " in " << out;
    return 0.0;
}

struct ReadCase {
    const char* name;
    std::vector<std::string> arguments;
    double lowestVoltage;  // mV
    double highestVoltage;
    double lowestValue;  // pH
    double highestValue;
};

class DemoRead : public testing::TestWithParam<ReadCase> {};

// The demo's own values, and the probe's voltage in the buffer given; the
// user's history untouched.
TEST_P(DemoRead, PrintsTheDemosValuesAndKeepsNoHistory) {
    std::vector<std::string> arguments = {"--port", "demo", "read"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const CtlResult result = RunCtl(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 15u) << result.out;
    EXPECT_EQ(lines[0], "Converter: VQ8");
    EXPECT_EQ(lines[2], "Serial number: 900001");
    EXPECT_EQ(lines[7], "Offset: 0.000");
    EXPECT_EQ(lines[8], "Slope: -59.160");
    const double voltage = Field(result.out, "Voltage");
    EXPECT_GE(voltage, GetParam().lowestVoltage);
    EXPECT_LE(voltage, GetParam().highestVoltage);
    const double value = Field(result.out, "Value");
    EXPECT_GE(value, GetParam().lowestValue);
    EXPECT_LE(value, GetParam().highestValue);
    EXPECT_FALSE(std::filesystem::exists(DefaultHistoryFile()));
}

INSTANTIATE_TEST_SUITE_P(Buffers, DemoRead,
                         testing::Values(ReadCase{"Neutral", {}, -3.5, -2.5, 7.03, 7.07},
                                         ReadCase{"Acid", {"--demo-buffer", "4.01"}, 169.0, 170.0, 4.12, 4.15},
                                         ReadCase{"Alkali", {"--demo-buffer=10.01"}, -177.2, -176.2, 9.97, 10.00},
                                         ReadCase{"Air", {"--demo-buffer", "air"}, 460.0, 580.0, -2.9, -0.8}),
                         ByName());

TEST(DemoPorts, TheDemoIsListedLastAndAnswersFind) {
    const CtlResult ports = RunCtl({"ports"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const std::vector<std::string> lines = Lines(ports.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "demo  Demo transmitter");
    const CtlResult found = RunCtl({"find", "/nonexistent/ttyUSB9", "demo"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, "demo\n");
    EXPECT_NE(found.err.find("/nonexistent/ttyUSB9: not there"), std::string::npos) << found.err;
}

TEST(DemoWrites, AreEchoedAndLastAsLongAsTheRun) {
    const CtlResult set = RunCtl({"--port", "demo", "set", "offset", "1.5"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "offset = 1.500\n");
    const CtlResult read = RunCtl({"--port", "demo", "read"});
    EXPECT_NE(read.out.find("Offset: 0.000\n"), std::string::npos) << "each run starts from the defaults: " << read.out;
}

struct CalibrationCase {
    const char* name;
    std::vector<std::string> arguments;
    bool stable;
    const char* hint;  // empty: none; null: not judged while the mean is on its way
    // 4: the result written fails the plant's default limits (pH offset within 25 mV); both
    // for a point sampled while the probe settles, whose offset lies near that limit.
    std::vector<int> exitCodes;
};

class DemoCalibration : public testing::TestWithParam<CalibrationCase> {};

// A one-point calibration of the demo's probe, judged by the dialog's rules:
// settled in its buffer, or in another buffer than the standard, or just put
// into the standard's buffer at the question.
TEST_P(DemoCalibration, IsJudgedAsOnASite) {
    const std::string history = testing::TempDir() + "vq8ctl-demo-history.sqlite";
    std::filesystem::remove(history);
    std::vector<std::string> arguments = {"--port", "demo", "--history", history, "calibrate", "--yes", "--json"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const CtlResult result = RunCtl(arguments, "\n");
    ASSERT_TRUE(result.exitCode.has_value()) << result.err;
    const std::vector<int>& codes = GetParam().exitCodes;
    ASSERT_NE(std::find(codes.begin(), codes.end(), *result.exitCode), codes.end()) << *result.exitCode << result.err;
    const nlohmann::json record = nlohmann::json::parse(result.out)["records"][0];
    EXPECT_EQ(record["serialNumber"], 900001);
    EXPECT_EQ(record["points"][0]["stable"], GetParam().stable) << result.err;
    const char* const hint = GetParam().hint;
    if (hint != nullptr && *hint == '\0') {
        EXPECT_TRUE(record["points"][0]["hint"].is_null()) << record["points"][0]["hint"];
    } else if (hint != nullptr) {
        EXPECT_EQ(record["points"][0]["hint"], hint);
        EXPECT_NE(result.err.find(hint), std::string::npos) << result.err;
    }
    EXPECT_NE(result.err.find("history: nothing is kept of the demo transmitter"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(history));
}

INSTANTIATE_TEST_SUITE_P(
    Points, DemoCalibration,
    testing::Values(CalibrationCase{"SettledInTheStandard", {"--standard", "7.00", "--demo-buffer", "7.00"}, true, "", {0}},
                    CalibrationCase{"InAnotherBuffer",
                                    {"--standard", "7.00", "--demo-buffer", "10.01"},
                                    true,
                                    "Fits pH 10.01, not 7.00: check the buffer",
                                    {4}},
                    CalibrationCase{"PutIntoTheStandardAtTheQuestion", {"--standard", "4.01"}, false, nullptr, {0, 4}}),
    ByName());

}  // namespace
