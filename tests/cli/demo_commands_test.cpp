// vq8ctl against the demonstration transmitter inside it (--port demo): the
// commands without a device, its probe in the buffer chosen, and its events
// in the service history marked as a demonstration's: left out of history
// and certificate unless asked for, never waiting for a server.
#include "history/sqlite_history_store.h"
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

// A history file of the case's own, none yet.
std::string CaseHistoryFile() {
    const std::string path = testing::TempDir() + "vq8ctl-demo-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite";
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
    return path;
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

// The demo's own values, and the probe's voltage in the buffer given; its
// visit kept as a demonstration's.
TEST_P(DemoRead, PrintsTheDemosValuesAndKeepsItsVisitMarked) {
    const std::string history = CaseHistoryFile();
    std::vector<std::string> arguments = {"--port", "demo", "--history", history, "read"};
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
    SqliteHistoryStore store;
    ASSERT_TRUE(store.OpenForReading(history).ok);
    const std::vector<VisitEvent> visits = store.Visits(900001);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_TRUE(visits[0].place.demonstration);
    EXPECT_EQ(visits[0].place.port, "demo");
    EXPECT_EQ(store.WaitingCount(), 0u) << "nothing of it waits for a server";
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
TEST_P(DemoCalibration, IsJudgedAsOnASiteAndKeptMarked) {
    const std::string history = CaseHistoryFile();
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
    EXPECT_EQ(record["demonstration"], true);
    EXPECT_EQ(result.err.find("history:"), std::string::npos) << result.err;
    SqliteHistoryStore store;
    ASSERT_TRUE(store.OpenForReading(history).ok);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(900001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_TRUE(calibrations[0].place.demonstration);
    EXPECT_TRUE(calibrations[0].record.demonstration);
    const std::vector<WriteEventRecord> writes = store.Writes(900001);
    ASSERT_EQ(writes.size(), 3u) << "offset, slope and calibration date";
    for (const WriteEventRecord& write : writes) EXPECT_TRUE(write.place.demonstration) << write.value;
    EXPECT_EQ(store.WaitingCount(), 0u);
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

// The history of a demonstration's run beside a real transmitter's:
// history and certificate leave it out unless --demonstrations, then it is
// a transmitter of its own, "(demo)", whose certificate says it is none of a
// real device.
TEST(DemoHistory, IsLeftOutUnlessAskedForAndItsCertificateSaysSo) {
    const std::string history = CaseHistoryFile();
    SimulatedTransmitter transmitter;
    ASSERT_FALSE(transmitter.Path().empty());
    ASSERT_EQ(transmitter.Run({"--history", history, "read"}).exitCode, 0);
    const CtlResult calibrated = RunCtl({"--port", "demo", "--history", history, "calibrate", "--yes", "--standard",
                                         "7.00", "--demo-buffer", "7.00"},
                                        "\n");
    ASSERT_EQ(calibrated.exitCode, 0) << calibrated.err;

    const CtlResult real = RunCtl({"--history", history, "history"});
    ASSERT_EQ(real.exitCode, 0) << real.err;
    const std::vector<std::string> realLines = Lines(real.out);
    ASSERT_EQ(realLines.size(), 2u) << real.out;
    EXPECT_EQ(realLines[1].rfind("100001 ", 0), 0u) << real.out;
    const CtlResult all = RunCtl({"--history", history, "history", "--demonstrations"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const std::vector<std::string> allLines = Lines(all.out);
    ASSERT_EQ(allLines.size(), 3u) << all.out;
    // Both visited in one second: in either order.
    const std::string& demoLine = allLines[1].rfind("900001 ", 0) == 0 ? allLines[1] : allLines[2];
    EXPECT_EQ(demoLine.rfind("900001  VQ8 (demo)  pH", 0), 0u) << all.out;
    EXPECT_EQ(RunCtl({"--history", history, "history", "900001"}).exitCode, 2);
    const CtlResult json = RunCtl({"--history", history, "history", "900001", "--demonstrations", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json transmitters = nlohmann::json::parse(json.out)["transmitters"];
    ASSERT_EQ(transmitters.size(), 1u);
    EXPECT_EQ(transmitters[0]["demonstration"], true);
    EXPECT_EQ(transmitters[0]["calibrations"].size(), 1u);

    const CtlResult refused = RunCtl({"--history", history, "certificate", "900001", "--output", "-"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("no transmitter with serial number 900001"), std::string::npos) << refused.err;
    const CtlResult certificate =
        RunCtl({"--history", history, "certificate", "900001", "--output", "-", "--demonstrations"});
    ASSERT_EQ(certificate.exitCode, 0) << certificate.err;
    EXPECT_NE(certificate.out.find("DEMONSTRATION</span> <span class=\"why\">\u2013 not a calibration of a real device"),
              std::string::npos);
}

}  // namespace
