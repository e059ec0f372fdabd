// vq8ctl.exe, the console program, under Wine against the simulated
// transmitter behind the prefix's COM port (tools/wine-with-simulator).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH]{};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The tests live in tests\ below the programs.
    folder.erase(folder.find_last_of('\\'));
    return folder.substr(0, folder.find_last_of('\\'));
}

struct Ran {
    int exitCode;
    std::string out;
};

// vq8ctl.exe with `arguments` and `port`, its standard output.
Ran RunCtlOn(const std::string& port, const std::string& arguments) {
    const std::string command = "\"\"" + ProgramFolder() + "\\vq8ctl.exe\" " + arguments + " --port " + port + "\"";
    FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr) return {-1, {}};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return {_pclose(pipe), out};
}

// vq8ctl.exe with `arguments` and the simulator's port.
Ran RunCtl(const std::string& arguments) {
    const char* port = std::getenv("VQ8_TEST_PORT");
    return RunCtlOn(port != nullptr ? port : "COM5", arguments);
}

TEST(ConsoleProgram, ReadPrintsTheWindowsFieldsLineByLine) {
    const Ran ran = RunCtl("read");
    ASSERT_EQ(ran.exitCode, 0) << ran.out;
    const std::vector<std::string> expected = {
        "Converter: VQ8\r",     "Firmware: 1.03\r",         "Serial number: 100001\r", "Output: Passive 4 to 20 mA\r",
        "Probe: pH\r",          "Calibration: 2024-03-15\r", "Damping: 0\r",            "Offset: 0.000\r",
        "Slope: -59.160\r",     "Depth: 0.000\r",           "Min: 0.00\r",             "Max: 14.00\r"};
    std::istringstream lines(ran.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 15u) << ran.out;
    for (std::size_t index = 0; index < expected.size(); ++index) EXPECT_EQ(got[index], expected[index]);
    EXPECT_EQ(got[12].rfind("Voltage: ", 0), 0u);
}

// The demonstration transmitter inside the program, its probe in air.
TEST(ConsoleProgram, ReadsTheDemoTransmitterInsideIt) {
    const Ran ran = RunCtlOn("demo", "read --demo-buffer air");
    ASSERT_EQ(ran.exitCode, 0) << ran.out;
    std::istringstream lines(ran.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 15u) << ran.out;
    EXPECT_EQ(got[0], "Converter: VQ8\r");
    EXPECT_EQ(got[2], "Serial number: 900001\r");
    EXPECT_EQ(got[14], "Ratio: 0.00\r") << "air is out of the range";
}

TEST(ConsoleProgram, SaveWritesTheConfigurationFileAndStandardOutputGetsTheSameBytes) {
    char folder[MAX_PATH]{};
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "vq8ctl-console-save.json";
    DeleteFileA(file.c_str());
    ASSERT_EQ(RunCtl("save \"" + file + "\"").exitCode, 0);
    std::ifstream saved(file, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    const std::string json = text.str();
    EXPECT_EQ(json.rfind("{\n  \"format\": \"VQ8 configuration\",\n", 0), 0u) << json;
    EXPECT_NE(json.find("\"serialNumber\": 100001,\n"), std::string::npos) << json;
    const Ran out = RunCtl("save -");
    ASSERT_EQ(out.exitCode, 0);
    // Byte for byte but the time it was saved.
    const auto withoutTime = [](std::string content) {
        const std::size_t at = content.find("\"saved\": ");
        return at == std::string::npos ? content : content.erase(at, content.find('\n', at) - at);
    };
    EXPECT_EQ(withoutTime(out.out), withoutTime(json));
    saved.close();
    DeleteFileA(file.c_str());
}

}  // namespace
