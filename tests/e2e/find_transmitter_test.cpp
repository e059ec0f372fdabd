// Find transmitter end to end: several COM ports in one prefix (a missing
// device, a terminal that never answers, a foreign device, the transmitter)
// probed in the Port list's order with the identity request alone.
#include "sim/simulator.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/device_request.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/tool_session.h"
#include "tests/e2e/support/trace_recording.h"
#include "tests/e2e/support/wine_process.h"
#include "tests/support/request_codes.h"
#include "tests/support/scripted_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* Title = "VQ8 config";
constexpr const char* Caption = "Find transmitter";
// Used for the two waits that include a program starting: the first driver command, which may also
// have to create the prefix, and the tool's main window.
constexpr auto StartDeadline = 30s;
// The same four bytes a trace line shows as "01 21 00 DE"; the first test compares both forms.
const std::vector<std::uint8_t> IdentityRequest{0x01, 0x21, 0x00, 0xDE};

// COM7 has no device, COM8 never answers, COM9 answers with the identity
// "XY12"; each test links the transmitter and lists the ports it needs.
class FindTransmitterTest : public testing::Test {
protected:
    // A failed assertion here skips the test body but TearDown still runs, so TearDown has to cope
    // with a tool that was never started.
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the tool's window needs an X display";
        UseFreeWinePrefix();
        ASSERT_TRUE(silent.Ready());
        ASSERT_TRUE(foreign.Start());
        ASSERT_TRUE(foreign.SetValue("identity", "XY12"));
        ASSERT_TRUE(transmitter.Start());
        driver = std::make_unique<DriverClient>();
        // The driver's start makes the prefix when it is new; the links go in after.
        ASSERT_EQ(driver->Command("ports COM1", StartDeadline), "ok");
        // A com7 link left in the prefix would give that port a device. remove() returns false
        // when there is none, and the error_code overload keeps other failures from throwing.
        std::error_code ignored;
        std::filesystem::remove(WinePrefix() + "/dosdevices/com7", ignored);
        Link("COM8", silent.Path());
        Link("COM9", foreign.SlavePath());
    }

    void TearDown() override {
        if (tool != nullptr && tool->Running()) {
            // A failed test can leave the driver on a message box, so the main window is selected
            // again before the close. The results go unchecked because Kill ends a tool that has
            // not exited after ten seconds.
            driver->Command(std::string("window ") + Title, 5s);
            driver->Command("close");
            if (!tool->Wait(10s).has_value()) tool->Kill();
        }
        driver.reset();
        tool.reset();
    }

    // The assertion returns from this helper only: a failure is recorded, yet the calling test
    // runs on. The same holds for Start.
    void Link(const std::string& port, const std::string& terminal) {
        links.push_back(std::make_unique<ComPortLink>(port, terminal));
        ASSERT_TRUE(links.back()->Ready());
    }

    // Lists `ports` in the registry and starts the tool.
    void Start(const std::string& ports) {
        // The ports have to be listed before the tool starts, because it fills its Port list from
        // them at the start.
        ASSERT_EQ(driver->Command("ports " + ports), "ok");
        ASSERT_EQ(driver->Command("historyfile"), "ok");
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        ASSERT_EQ(driver->Command(std::string("window ") + Title, StartDeadline), "ok");
    }

    // Chooses File -> Find transmitter and waits for the message at its end.
    std::string SearchAndReadMessage(const std::string& how = "command " + std::to_string(FindTransmitterCommandId)) {
        // EXPECT instead of ASSERT, since ASSERT returns void and cannot be used in a function
        // that returns a string. After the dismiss, callers select the main window again before
        // reading its fields.
        EXPECT_TRUE(driver->Ok(how));
        EXPECT_TRUE(driver->Ok(std::string("box ") + Caption));
        std::string text = driver->Value("text id:65535");
        EXPECT_TRUE(driver->Ok("dismiss"));
        return text;
    }

    std::string Field(const char* field) { return driver->Value(std::string("text ") + field); }

    ScriptedTerminal silent;
    sim::Simulator foreign;
    sim::Simulator transmitter;
    // Members are destroyed in reverse order, so the links go before the terminal and the
    // simulators declared above them, whose paths they use.
    std::vector<std::unique_ptr<ComPortLink>> links;
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<WineProcess> tool;
};

TEST_F(FindTransmitterTest, ConnectsToTheTransmitterAfterTheOthersAndNamesTheForeignOne) {
    Link("COM10", transmitter.SlavePath());
    Start("COM10 COM9 COM8 COM7");
    TraceFilePath trace;
    ASSERT_EQ(StartRecording(*driver, trace.Windows(), Title), "");

    EXPECT_EQ(SearchAndReadMessage("keys f3"),
              "Transmitter found on COM10.\\n\\nCOM7: not there\\nCOM8: silent\\nCOM9: foreign identity \"XY12\"\\n"
              "COM10: transmitter \"VQ8\"");
    ASSERT_TRUE(driver->Ok(std::string("window ") + Title));
    EXPECT_EQ(driver->Value(std::string("selection ") + MainField::PortList), "3 COM10");
    EXPECT_EQ(Field(MainField::Converter), "VQ8");
    EXPECT_EQ(Field(MainField::Serial), "100001");
    EXPECT_EQ(driver->Value("title"), Title);

    // The transmitter: the probe, then a connect as a user's choice makes it.
    EXPECT_EQ(RequestCodes(transmitter),
              (std::vector<int>{IdentityCode, IdentityCode, FirmwareCode, SerialCode, OutputCode, ProbeCode, DateCode,
                                DampingCode, OffsetCode, SlopeCode, DepthCode, MinCode, MaxCode, VoltageCode,
                                ValueCode, RatioCode}));
    EXPECT_EQ(RequestCodes(foreign), std::vector<int>{IdentityCode});
    EXPECT_EQ(silent.Receive(IdentityRequest.size() + 1, 300ms), IdentityRequest);

    ASSERT_TRUE(StopRecording(*driver));
    const std::vector<TraceLine> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 2u + 16u);
    EXPECT_EQ(lines[0].port, "COM8");
    EXPECT_EQ(lines[0].answer, "no answer");
    EXPECT_EQ(lines[1].port, "COM9");
    EXPECT_EQ(lines[1].command, "identity = \"XY12\"");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        if (lines[i].port != "COM10") {
            EXPECT_EQ(lines[i].request, "01 21 00 DE") << "only the identity request";
        }
        EXPECT_NE(lines[i].port, "COM7") << "a port that is not there sees nothing";
    }
    EXPECT_EQ(lines[2].port, "COM10");
    EXPECT_EQ(lines[2].command, "identity = \"VQ8\"");
    EXPECT_EQ(lines[3].command, "identity = \"VQ8\"");
}

TEST_F(FindTransmitterTest, FoundOnTheFirstPortConnectsWithoutAMessage) {
    Link("COM6", transmitter.SlavePath());
    Start("COM6 COM9");
    ASSERT_TRUE(driver->Ok("command " + std::to_string(FindTransmitterCommandId)));
    // No message box marks the end of this search, so the simulator's trace is what the test waits
    // on before it reads the window.
    ASSERT_TRUE(transmitter.WaitForTrace(32, 20s)) << "probe and connect: 16 requests, 16 answers";
    EXPECT_EQ(driver->Value(std::string("selection ") + MainField::PortList), "0 COM6");
    EXPECT_EQ(Field(MainField::Converter), "VQ8");
    EXPECT_EQ(driver->Value("count Find transmitter"), "0");
    EXPECT_TRUE(foreign.Trace().empty()) << "the search ends at the first transmitter";
}

// No serial port answers: the demonstration transmitter, tried last, is
// connected, and the message says what each port did and that no real
// transmitter answered.
TEST_F(FindTransmitterTest, NoPortAnswersListsWhatEachDidAndTheDemoLast) {
    Start("COM7 COM8 COM9");
    ASSERT_TRUE(driver->Ok(std::string("postselect ") + MainField::PortList + " COM9"));
    ASSERT_TRUE(driver->Ok("box XY12")) << "choosing the foreign device by hand";
    ASSERT_TRUE(driver->Ok("dismiss"));
    EXPECT_EQ(SearchAndReadMessage(),
              "No transmitter answered on the serial ports: the demo transmitter is connected.\\n\\nCOM7: not "
              "there\\nCOM8: silent\\nCOM9: foreign identity \"XY12\"\\nDemo transmitter: transmitter \"VQ8\"");
    ASSERT_TRUE(driver->Ok(std::string("window ") + Title));
    EXPECT_EQ(driver->Value(std::string("selection ") + MainField::PortList), "3 Demo transmitter");
    EXPECT_EQ(Field(MainField::Converter), "VQ8");
    EXPECT_EQ(Field(MainField::Serial), "900001");
    const std::string parts = driver->Value(std::string("statusbar ") + MainField::StatusBar);
    EXPECT_EQ(parts.substr(0, parts.find('|')), "Demo: VQ8 900001");
    EXPECT_EQ(RequestCodes(foreign), (std::vector<int>{IdentityCode, IdentityCode}));
}

TEST_F(FindTransmitterTest, EscapeStopsTheSearch) {
    // Twelve silent ports before the transmitter: at 200 ms each, time to press Escape.
    std::vector<std::unique_ptr<ScriptedTerminal>> more;
    std::string ports = "COM8";
    for (int number = 11; number <= 22; ++number) {
        more.push_back(std::make_unique<ScriptedTerminal>());
        ASSERT_TRUE(more.back()->Ready());
        Link("COM" + std::to_string(number), more.back()->Path());
        ports += " COM" + std::to_string(number);
    }
    Link("COM99", transmitter.SlavePath());
    Start(ports + " COM99");
    ASSERT_TRUE(driver->Ok("command " + std::to_string(FindTransmitterCommandId)));
    // The status bar's state part names the port being tried, whole in its
    // tooltip and shortened in the part where it is too narrow; the title stays.
    const std::regex tried(R"((Finding the transmitter:|Trying) COM1\d \(Esc stops\))");
    std::string state;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        const std::string parts = driver->Value(std::string("statusbar ") + MainField::StatusBar);
        state = parts.substr(0, parts.find('|'));
        if (std::regex_match(state, tried)) break;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(std::regex_match(state, tried)) << state;
    const std::string tip = driver->Value(std::string("tooltip ") + MainField::StatusBar + " 0");
    EXPECT_TRUE(std::regex_match(tip, std::regex(R"(Finding the transmitter: COM[12]\d \(Esc stops\))"))) << tip;
    EXPECT_EQ(driver->Value("title"), Title) << "while a search runs";
    ASSERT_TRUE(driver->Ok("keys esc"));
    ASSERT_TRUE(driver->Ok(std::string("box ") + Caption));
    const std::string text = driver->Value("text id:65535");
    // The key may reach the tool while it still looks at its queue before the
    // port the status bar names, or while that port is tried: the list holds COM8
    // and the silent ports tried before the stop, in order, never COM99.
    std::vector<std::string> accepted;
    std::string stoppedAfter = "The search was stopped.\\n\\nCOM8: silent";
    for (int number = 11; number <= 22; ++number) {
        accepted.push_back(stoppedAfter);
        stoppedAfter += "\\nCOM" + std::to_string(number) + ": silent";
    }
    accepted.push_back(stoppedAfter);
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), text), accepted.end()) << text;
    ASSERT_TRUE(driver->Ok("dismiss"));
    ASSERT_TRUE(driver->Ok(std::string("window ") + Title));
    EXPECT_EQ(driver->Value("title"), Title);
    EXPECT_NE(driver->Value(std::string("statusbar ") + MainField::StatusBar).find("Not connected|"), std::string::npos)
        << "the state again after the search";
    EXPECT_EQ(Field(MainField::Converter), "");
    EXPECT_TRUE(transmitter.Trace().empty()) << "the ports after the stop see nothing";
}

TEST_F(FindTransmitterTest, PortListIsReadAgainFirst) {
    Start("COM8");
    EXPECT_EQ(driver->Value(std::string("items ") + MainField::PortList), "COM8|Demo transmitter");
    Link("COM10", transmitter.SlavePath());
    ASSERT_EQ(driver->Command("ports COM8 COM10"), "ok") << "the converter plugged in after the start";
    ASSERT_TRUE(driver->Ok(std::string("window ") + Title));
    ASSERT_TRUE(driver->Ok("command " + std::to_string(FindTransmitterCommandId)));
    ASSERT_TRUE(transmitter.WaitForTrace(32, 20s));
    EXPECT_EQ(driver->Value(std::string("items ") + MainField::PortList), "COM8|COM10|Demo transmitter");
    EXPECT_EQ(driver->Value(std::string("selection ") + MainField::PortList), "1 COM10");
}

}  // namespace
