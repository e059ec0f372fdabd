// vq8ctl read, ports, find, the conventions every command shares, against
// the simulated transmitter on a real pseudo-terminal.
#include "tests/cli/simulated_transmitter.h"
#include "tests/support/param_name.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>

#include <cstdio>
#include <fstream>

namespace {

// A transmitter whose every value has a text of its own.
const std::vector<std::string> Distinct = {
    "--set", "serial=123456", "--set", "firmware=1a.05", "--set", "output=2",  "--set", "probe=2",
    "--set", "date=2025-11-04", "--set", "damping=7", "--set", "offset=1.2345", "--set", "slope=-57.5",
    "--set", "depth=0.5", "--set", "min=-1.25", "--set", "max=99.995", "--set", "voltage=-118.3219"};

TEST(ReadCommand, PrintsTheFieldsTextsInTheirOrderWithTheConnectsTransactions) {
    SimulatedTransmitter transmitter(Distinct);
    const CtlResult result = transmitter.Run({"read"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> expected = {
        "Converter: VQ8",          "Firmware: 1a.05",       "Serial number: 123456",
        "Output: Active 0 to 10 V", "Probe: Chlorine",        "Calibration: 2025-11-04",
        "Damping: 7",              "Offset: 1.235",         "Slope: -57.500",
        "Depth: 0.500",            "Min: -1.25",            "Max: 100.00",
        "Voltage: -118.322"};
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 15u) << result.out;
    for (std::size_t index = 0; index < expected.size(); ++index) EXPECT_EQ(lines[index], expected[index]);
    EXPECT_EQ(lines[13].rfind("Value: ", 0), 0u);
    EXPECT_EQ(lines[14].rfind("Ratio: ", 0), 0u);
    EXPECT_EQ(result.err, "");
    // The window's connect: the identity, eleven values, one poll.
    const std::vector<std::string> requests = SimulatedTransmitter::Requests(transmitter.Trace());
    const std::vector<std::string> connect = {"identity?", "firmware?", "serial?", "output?", "probe?",
                                              "date?", "damping?", "offset?", "slope?", "depth?", "min?",
                                              "max?", "voltage?", "value?", "ratio?"};
    EXPECT_EQ(requests, connect);
}

TEST(ReadCommand, JsonHoldsTheConfigurationFilesKeysAndTheLiveValues) {
    SimulatedTransmitter transmitter(Distinct);
    const CtlResult result = transmitter.Run({"--json", "read"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json object = nlohmann::json::parse(result.out);
    EXPECT_EQ(object["identity"], "VQ8");
    EXPECT_EQ(object["firmware"], "1a.05");
    EXPECT_EQ(object["serialNumber"], 123456);
    EXPECT_EQ(object["outputType"], 2);
    EXPECT_EQ(object["probeType"], 2);
    EXPECT_EQ(object["calibrationDate"], "2025-11-04");
    EXPECT_EQ(object["damping"], 7);
    EXPECT_FLOAT_EQ(object["offset"].get<float>(), 1.2345f);
    EXPECT_FLOAT_EQ(object["max"].get<float>(), 99.995f);
    EXPECT_FLOAT_EQ(object["voltage"].get<float>(), -118.3219f);
    EXPECT_TRUE(object["value"].is_number());
    EXPECT_TRUE(object["ratio"].is_number());
}

TEST(ReadCommand, AValueWithoutAnswerIsEmptyNamedAndExitsOne) {
    SimulatedTransmitter transmitter({"--fault", "nak@slope"});
    const CtlResult result = transmitter.Run({"read"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("\nSlope: \n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("the slope request: NAK"), std::string::npos) << result.err;

    SimulatedTransmitter json({"--fault", "silence@depth"});
    const CtlResult object = json.Run({"read", "--json"});
    EXPECT_EQ(object.exitCode, 1);
    EXPECT_TRUE(nlohmann::json::parse(object.out)["depth"].is_null()) << object.out;
    EXPECT_NE(object.err.find("the depth request: no answer"), std::string::npos) << object.err;
}

struct Refusal {
    const char* name;
    std::vector<std::string> simulatorOptions;
    int exitCode;
    const char* message;
};

class ConnectRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ConnectRefusals, EndWithTheirExitCodeAndOneMessage) {
    SimulatedTransmitter transmitter(GetParam().simulatorOptions);
    const CtlResult result = transmitter.Run({"read"});
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectRefusals,
    testing::Values(Refusal{"Silent", {"--fault", "silence@identity"}, 1, "did not answer the identity request"},
                    Refusal{"Foreign", {"--set", "identity=XY12"}, 3,
                            "\"XY12\": The converter is not compatible with this tool."}),
    ByName());

TEST(PortRefusals, NameThePortAndTheReasonAndExitTwo) {
    const std::string file = testing::TempDir() + "vq8ctl-not-a-port";
    std::ofstream(file) << "x";
    SimulatedTransmitter held;
    const int holder = open(held.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const struct {
        std::string port;
        std::string message;
    } cases[] = {
        {"/dev/no-such-vq8-port", "/dev/no-such-vq8-port: no such device"},
        {file, file + ": not a terminal (a serial device is one)"},
        {held.Path(), held.Path() + ": held by another program"},
    };
    for (const auto& refused : cases) {
        CtlProcess ctl({"read", "--port", refused.port});
        ctl.CloseInput();
        EXPECT_EQ(ctl.WaitForExit(), 2) << refused.port;
        EXPECT_EQ(ctl.Err(), "vq8ctl: " + refused.message + "\n");
    }
    close(holder);
    std::remove(file.c_str());
}

TEST(FindCommand, PrintsTheFirstCompatiblePortAndTellsTheOthersOnStandardError) {
    SimulatedTransmitter foreign({"--set", "identity=XY12"});
    SimulatedTransmitter silent({"--fault", "silence@identity"});
    SimulatedTransmitter compatible;
    CtlProcess ctl({"find", "/dev/no-such-vq8-port", foreign.Path(), silent.Path(), compatible.Path()});
    ctl.CloseInput();
    EXPECT_EQ(ctl.WaitForExit(), 0);
    EXPECT_EQ(ctl.Out(), compatible.Path() + "\n");
    EXPECT_EQ(ctl.Err(), "/dev/no-such-vq8-port: not there\n" + foreign.Path() + ": foreign identity \"XY12\"\n" +
                             silent.Path() + ": silent\n");

    CtlProcess none({"find", foreign.Path()});
    none.CloseInput();
    EXPECT_EQ(none.WaitForExit(), 3);
    EXPECT_EQ(none.Out(), "");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* text;  // on standard output for 0, standard error else
};

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, AnswersWithoutTouchingAPort) {
    CtlProcess ctl(GetParam().arguments);
    ctl.CloseInput();
    EXPECT_EQ(ctl.WaitForExit(), GetParam().exitCode);
    const std::string& shown = GetParam().exitCode == 0 ? ctl.Out() : ctl.Err();
    EXPECT_NE(shown.find(GetParam().text), std::string::npos) << ctl.Out() << ctl.Err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    testing::Values(UsageCase{"Help", {"--help"}, 0, "Exit codes:"},
                    UsageCase{"CommandHelp", {"load", "--help"}, 0, "Usage: vq8ctl load FILE"},
                    UsageCase{"HelpBeforeTheCommand", {"--help", "watch"}, 0, "Usage: vq8ctl watch"},
                    UsageCase{"Version", {"--version"}, 0, "Commit "},
                    UsageCase{"NoCommand", {}, 2, "no command given"},
                    UsageCase{"UnknownCommand", {"reed"}, 2, "unknown command \"reed\""},
                    UsageCase{"UnknownOption", {"read", "--yes"}, 2, "unknown option --yes for read"},
                    UsageCase{"PortWithoutValue", {"read", "--port"}, 2, "--port needs a value"},
                    UsageCase{"ExtraWord", {"read", "now", "--port", "/dev/null"}, 2, "read takes no arguments"},
                    UsageCase{"SetUnknownName", {"set", "ratio", "5", "--port", "/dev/null"}, 2,
                              "\"ratio\" is no value that set writes"},
                    UsageCase{"BadInterval", {"watch", "--interval", "0", "--port", "/dev/null"}, 2, "--interval"},
                    UsageCase{"BadCount", {"watch", "--count=-3", "--port", "/dev/null"}, 2, "--count"},
                    UsageCase{"OnlyUnknownKey", {"load", "f.json", "--only", "offset,serialNumber"}, 2,
                              "\"serialNumber\" is no key the tool writes"},
                    UsageCase{"ThreeStandards", {"calibrate", "--standard", "4", "--standard", "7", "--standard", "10"},
                              2, "one --standard, or two"},
                    UsageCase{"UnknownDemoBuffer", {"read", "--port", "demo", "--demo-buffer", "5"}, 2,
                              "--demo-buffer \"5\": choose 4.01, 7.00, 10.01 or air"},
                    UsageCase{"DemoBufferWithoutTheDemo", {"read", "--demo-buffer", "air", "--port", "/dev/null"}, 2,
                              "--demo-buffer is for --port demo"},
                    UsageCase{"UnwritableTrace", {"read", "--trace", "/no/such/folder/t.log", "--port", "/dev/null"}, 2,
                              "/no/such/folder/t.log: the communication trace cannot be written there"}),
    ByName());

TEST(TraceOption, WritesTheCommunicationTracesFormat) {
    SimulatedTransmitter transmitter;
    const std::string trace = testing::TempDir() + "vq8ctl-trace.log";
    std::remove(trace.c_str());
    const CtlResult result = transmitter.Run({"--trace", trace, "read"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream file(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u + 15u);
    EXPECT_EQ(lines[0].rfind("# VQ8 config communication trace, started ", 0), 0u);
    EXPECT_NE(lines[2].find("\t" + transmitter.Path() + "\t01 21 00 DE\t"), std::string::npos) << lines[2];
    EXPECT_NE(lines.back().find("ratio = "), std::string::npos) << lines.back();
    std::remove(trace.c_str());
}

}  // namespace
