// vq8ctl watch and calibrate against the simulated transmitter: the rows
// of the polls, a silence, Ctrl-C, and a calibration driven through its
// standard input.
#include "tests/cli/simulated_transmitter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(WatchCommand, PrintsTheLogsHeaderAndARowPerPollEmptyWhileTheLineIsSilent) {
    SimulatedTransmitter transmitter({"--set", "voltage=-118.5", "--fault", "silence@voltagex2"});
    const CtlResult result = transmitter.Run({"watch", "--interval", "0.25", "--count", "4"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> rows = Lines(result.out);
    ASSERT_EQ(rows.size(), 5u) << result.out;
    EXPECT_EQ(rows[0], "time,voltage [mV],value,ratio [%]\r");
    // The first two polls went unanswered; the loop went on.
    for (std::size_t row = 1; row <= 2; ++row) EXPECT_EQ(rows[row].substr(rows[row].find(',')), ",,,\r") << rows[row];
    for (std::size_t row = 3; row <= 4; ++row) EXPECT_NE(rows[row].find(",-118.5,"), std::string::npos) << rows[row];
}

TEST(WatchCommand, CtrlCEndsItAfterACompleteRowWithExitZero) {
    SimulatedTransmitter transmitter;
    CtlProcess ctl({"watch", "--interval", "0.2", "--port", transmitter.Path()});
    ctl.CloseInput();
    ASSERT_TRUE(ctl.WaitFor([](const std::string& out, const std::string&) { return Count(out, "\n") >= 3; }));
    ctl.Signal(SIGINT);
    EXPECT_EQ(ctl.WaitForExit(), 0);
    EXPECT_EQ(ctl.Out().back(), '\n');
    EXPECT_EQ(ctl.Err(), "");
    // The port is free again.
    EXPECT_EQ(transmitter.Run({"read"}).exitCode, 0);
}

// A pH transmitter with damping 5 whose probe gives 12 mV.
const std::vector<std::string> PhProbe = {"--set", "damping=5", "--set", "voltage=12", "--noise", "0.05"};

TEST(CalibrateCommand, OnePointFromStandardInputWritesWhatTheDialogWritesAndSetsTheDampingBack) {
    SimulatedTransmitter transmitter(PhProbe);
    const CtlResult result = transmitter.Run({"calibrate", "--standard", "7", "--json"}, "\ny\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("Put the probe into standard 1 (7.00) and press Enter"), std::string::npos);
    EXPECT_NE(result.err.find("Write this calibration to the transmitter? [y/N]"), std::string::npos);
    EXPECT_NE(result.err.find("Point 1: standard 7.00, mean 12.0"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Slope -58.00 mV/pH"), std::string::npos) << result.err;
    const nlohmann::json records = nlohmann::json::parse(result.out);
    ASSERT_EQ(records["records"].size(), 1u);
    const nlohmann::json& record = records["records"][0];
    EXPECT_EQ(record["singlePoint"], true);
    EXPECT_NEAR(record["points"][0]["voltage"].get<double>(), 12.0, 0.05);
    EXPECT_EQ(record["points"][0]["stable"], true);
    const std::vector<std::string> writes = SimulatedTransmitter::Writes(transmitter.Trace());
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0], "damping := 0");
    EXPECT_EQ(writes[1].rfind("offset := 12", 0), 0u) << writes[1];
    EXPECT_EQ(writes[2], "slope := -58");
    EXPECT_EQ(writes[3].rfind("date := ", 0), 0u);
    EXPECT_EQ(writes[4], "damping := 5");
}

TEST(CalibrateCommand, DeclinedOrInterruptedItWritesNoCalibrationAndLeavesTheTerminalAsItWas) {
    SimulatedTransmitter transmitter(PhProbe);
    const CtlResult declined = transmitter.Run({"calibrate", "--standard", "7"}, "\nn\n");
    EXPECT_EQ(declined.exitCode, 0) << declined.err;
    const std::vector<std::string> setBack = {"damping := 0", "damping := 5"};
    EXPECT_EQ(SimulatedTransmitter::Writes(transmitter.Trace()), setBack);

    CtlProcess ctl({"calibrate", "--standard", "4.01", "--standard", "7", "--port", transmitter.Path()}, true);
    termios before{};
    ASSERT_EQ(tcgetattr(ctl.InputTerminal(), &before), 0);
    ASSERT_TRUE(ctl.WaitFor([](const std::string&, const std::string& err) { return err.find("press Enter") != std::string::npos; }));
    ctl.Write("\n");
    // Sampling: a few voltage requests go by.
    for (int voltages = 0; voltages < 3;) {
        const std::optional<std::string> line = transmitter.NextTraceLine();
        ASSERT_TRUE(line.has_value());
        if (line->find(" >> ") != std::string::npos && line->find("  voltage?") != std::string::npos) ++voltages;
    }
    ctl.Signal(SIGINT);
    EXPECT_EQ(ctl.WaitForExit(), 130);
    EXPECT_NE(ctl.Err().find("no calibration was written"), std::string::npos) << ctl.Err();
    EXPECT_EQ(SimulatedTransmitter::Writes(transmitter.Trace()), std::vector<std::string>{"damping := 5"});
    termios after{};
    ASSERT_EQ(tcgetattr(ctl.InputTerminal(), &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
