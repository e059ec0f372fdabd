// vq8ctl set, probe, save and load against the simulated transmitter: what
// each writes, in which order, and what a refusal leaves unwritten.
#include "tests/cli/simulated_transmitter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SetCommand, WritesAsTheWindowDoesAndPrintsTheEcho) {
    SimulatedTransmitter transmitter;
    const struct {
        std::vector<std::string> arguments;
        const char* echo;
        const char* write;
    } cases[] = {
        {{"set", "offset", "1.5"}, "offset = 1.500\n", "offset := 1.5"},
        {{"set", "slope", "-58,25"}, "slope = -58.250\n", "slope := -58.25"},
        {{"set", "depth", ""}, "depth = 0.000\n", "depth := 0"},
        {{"set", "min", "-2"}, "min = -2.00\n", "min := -2"},
        {{"set", "max", "1e2"}, "max = 100.00\n", "max := 100"},
        {{"set", "damping", "12"}, "damping = 12\n", "damping := 12"},
    };
    for (const auto& set : cases) {
        const CtlResult result = transmitter.Run(set.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, set.echo);
        EXPECT_EQ(SimulatedTransmitter::Writes(transmitter.Trace()), std::vector<std::string>{set.write});
    }
}

TEST(SetCommand, RefusesWhatTheWindowRefusesAndWritesNothing) {
    SimulatedTransmitter transmitter;
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"set", "offset", "1.5x"}, {"set", "offset", "-"}, {"set", "damping", "31"},
          {"set", "damping", "2.5"}, {"set", "slope", "1e39"}}) {
        const CtlResult result = transmitter.Run(refused);
        EXPECT_EQ(result.exitCode, 2) << refused[2];
        EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
    }
    EXPECT_EQ(SimulatedTransmitter::Requests(transmitter.Trace()), std::vector<std::string>{});
}

TEST(SetCommand, AnEchoThatDiffersOrNoConfirmationExitsOne) {
    SimulatedTransmitter echo({"--fault", "echo@offset"});
    const CtlResult differed = echo.Run({"set", "offset", "1.5"});
    EXPECT_EQ(differed.exitCode, 1);
    EXPECT_NE(differed.err.find("offset: the transmitter took "), std::string::npos) << differed.err;
    EXPECT_NE(differed.err.find(" where 1.500 was asked"), std::string::npos) << differed.err;

    SimulatedTransmitter nak({"--fault", "nak@slope"});
    const CtlResult refused = nak.Run({"set", "slope", "-58"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("slope was not written: the set slope request: NAK"), std::string::npos)
        << refused.err;
}

TEST(ProbeCommand, WritesTheTypeItsDefaultsAndResetsTheCalibrationDate) {
    SimulatedTransmitter transmitter;
    const CtlResult result = transmitter.Run({"probe", "redox"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "probe type = Redox\noffset = 0.000\nslope = 1.000\nmin = -1000.00\nmax = 1000.00\n"
              "calibration date = 0000-00-00\n");
    const std::vector<std::string> writes = SimulatedTransmitter::Writes(transmitter.Trace());
    const std::vector<std::string> expected = {"probe := 1 (Redox)", "offset := 0", "slope := 1",
                                               "min := -1000", "max := 1000", "date := 0000-00-00"};
    EXPECT_EQ(writes, expected);

    const CtlResult unknown = transmitter.Run({"probe", "conductivity"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("pH, Redox, Chlorine or Oxygen"), std::string::npos);
}

class ConfigurationFiles : public testing::Test {
protected:
    void TearDown() override { std::remove(file.c_str()); }
    const std::string file = testing::TempDir() + "vq8ctl-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
};

TEST_F(ConfigurationFiles, SaveWritesTheWindowsFileAndLoadWritesOnlyTheDifferencesProbeTypeFirst) {
    SimulatedTransmitter reference({"--set", "serial=111", "--set", "probe=3", "--set", "offset=2.5", "--set",
                                    "damping=9"});
    ASSERT_EQ(reference.Run({"save", file}).exitCode, 0);
    const std::string saved = FileText(file);
    EXPECT_NE(saved.find("\"format\": \"VQ8 configuration\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"serialNumber\": 111"), std::string::npos) << saved;
    const CtlResult toStandardOutput = reference.Run({"save", "-"});
    EXPECT_EQ(toStandardOutput.exitCode, 0);
    EXPECT_EQ(toStandardOutput.out.substr(0, 40), saved.substr(0, 40));

    SimulatedTransmitter target({"--set", "serial=222"});
    const CtlResult dry = target.Run({"load", file, "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(Lines(dry.out).front().substr(0, 3), "key");
    EXPECT_NE(dry.out.find("probeType"), std::string::npos) << dry.out;
    EXPECT_NE(dry.err.find("another transmitter: serial number 111"), std::string::npos) << dry.err;
    EXPECT_EQ(SimulatedTransmitter::Writes(target.Trace()), std::vector<std::string>{});

    const CtlResult declined = target.Run({"load", file}, "n\n");
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_NE(declined.err.find("Write these 3 values? [y/N]"), std::string::npos) << declined.err;
    const CtlResult unanswered = target.Run({"load", file});
    EXPECT_EQ(unanswered.exitCode, 2);
    EXPECT_EQ(SimulatedTransmitter::Writes(target.Trace()), std::vector<std::string>{});

    const CtlResult written = target.Run({"load", file, "--yes"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    const std::vector<std::string> writes = SimulatedTransmitter::Writes(target.Trace());
    const std::vector<std::string> expected = {"probe := 3 (Oxygen)", "damping := 9", "offset := 2.5"};
    EXPECT_EQ(writes, expected);
    EXPECT_NE(written.out.find("probe type = Oxygen\ndamping = 9\noffset = 2.500\n"), std::string::npos) << written.out;
    EXPECT_NE(written.err.find("Written to the transmitter: Probe type, Damping and Offset."), std::string::npos)
        << written.err;

    const CtlResult again = target.Run({"load", file, "--yes"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("holds every value of the file already"), std::string::npos) << again.err;
}

TEST_F(ConfigurationFiles, OnlyWritesTheKeysNamed) {
    SimulatedTransmitter reference({"--set", "offset=2.5", "--set", "slope=-55", "--set", "max=12"});
    ASSERT_EQ(reference.Run({"save", file}).exitCode, 0);
    SimulatedTransmitter target;
    const CtlResult only = target.Run({"load", file, "--only", "slope,max", "--yes"});
    EXPECT_EQ(only.exitCode, 0) << only.err;
    const std::vector<std::string> expected = {"slope := -55", "max := 12"};
    EXPECT_EQ(SimulatedTransmitter::Writes(target.Trace()), expected);
    EXPECT_EQ(only.out, "key    device  file\nslope  -59.16  -55\nmax    14      12\nslope = -55.000\nmax = 12.00\n");
}

TEST_F(ConfigurationFiles, ARefusedFileNamesWhereAndWhyAndNothingIsAsked) {
    SimulatedTransmitter transmitter;
    ASSERT_EQ(transmitter.Run({"save", file}).exitCode, 0);
    const std::string good = FileText(file);
    transmitter.Trace();
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"format\": \"VQ8 configuration\",", "line 1, column"},
        {std::string(good).replace(good.find("\"damping\": 0"), 12, "\"damping\": 31"),
         "key \"damping\": 31 is outside 0 to 30"},
        {"[]", "line 1: the file holds no JSON object"},
    };
    for (const auto& refused : cases) {
        WriteFile(file, refused.text);
        const CtlResult result = transmitter.Run({"load", file, "--yes"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(file + ": " + refused.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Nothing was written to the transmitter."), std::string::npos) << result.err;
    }
    const CtlResult missing = transmitter.Run({"load", file + ".missing"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("the file cannot be opened"), std::string::npos) << missing.err;
    // Refused before the port was opened.
    EXPECT_EQ(SimulatedTransmitter::Requests(transmitter.Trace()), std::vector<std::string>{});
}

}  // namespace
