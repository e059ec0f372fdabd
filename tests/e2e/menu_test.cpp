// The main window's menu end to end: its items and shortcuts, the window
// grown by the menu bar, the greying of the device's items as the tool
// reads it, and the commands that need no device.
#include "tests/e2e/support/tool_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* SaveCommand = "201";
constexpr const char* LoadCommand = "202";
constexpr const char* RecordsCommand = "203";
constexpr const char* RecordCommand = "204";
constexpr const char* FindCommand = "210";
constexpr const char* CertificateCommand = "213";
constexpr const char* DemoProbeCommand = "501";
constexpr const char* DemoFaultCommand = "508";

// The items that need a device or some data, and one that needs neither:
// the state the tool reads of each.
struct ItemState {
    const char* command;
    const char* withoutDevice;
    const char* connected;
};

constexpr ItemState ItemStates[] = {
    {SaveCommand, "greyed", "enabled"},
    {LoadCommand, "greyed", "enabled"},
    {RecordsCommand, "greyed", "greyed"},  // no calibration written yet
    {CertificateCommand, "greyed", "greyed"},
    {RecordCommand, "greyed", "enabled"},
    {FindCommand, "enabled", "enabled"},
    // The Demo menu waits for the demonstration transmitter.
    {DemoProbeCommand, "greyed", "greyed"},
    {DemoFaultCommand, "greyed", "greyed"},
};

class MenuTest : public ToolSession {
protected:
    std::string Ask(const std::string& line) { return driver->Value(line); }
    bool Ok(const std::string& line) { return driver->Ok(line); }
    std::string State(const char* command) { return Ask(std::string("menustate ") + command); }
};

TEST_F(MenuTest, ListsItsItemsAndShortcuts) {
    EXPECT_EQ(Ask("menu"),
              "&File>&Find transmitter\tF3=210|"
              "&File>-|"
              "&File>&Save configuration...\tCtrl+S=201|"
              "&File>&Load configuration...\tCtrl+O=202|"
              "&File>Save &calibration records...=203|"
              "&File>&Record live values...=204|"
              "&File>Record communication &trace...=211|"
              "&File>-|"
              "&File>&History database...=212|"
              "&File>Calibration c&ertificate...=213|"
              "&File>Calibration &policy...=214|"
              "&File>-|"
              "&File>E&xit=65300|"
              "&View>&Trend=401|"
              "&View>&History\tCtrl+H=402|"
              "&View>-|"
              "&View>&Language>&Windows' language=410|"
              "&Demo>&Put the probe into>pH &4.01=501|"
              "&Demo>&Put the probe into>pH &7.00=502|"
              "&Demo>&Put the probe into>pH &10.01=503|"
              "&Demo>&Put the probe into>&air=504|"
              "&Demo>-|"
              "&Demo>&Normal line=505|"
              "&Demo>No &answer=506|"
              "&Demo>&Damaged answer=507|"
              "&Demo>&Converter pulled out=508|"
              "&Help>&User guide\tF1=301|"
              "&Help>&About VQ8 config=302");
    EXPECT_EQ(Ask("accelerators"), "Ctrl+S=201|Ctrl+O=202|Ctrl+H=402|F1=301|F3=210");
}

// The status bar's height comes on top (status_bar_test.cpp).
TEST_F(MenuTest, WindowGrowsByTheMenuBarAndEveryControlKeepsItsPlace) {
    // The frame and caption around a client area, without a menu.
    int framedWidth = 0, framedHeight = 0, clientWidth = 0, clientHeight = 0, barTop = 0;
    ASSERT_EQ(std::sscanf(Ask("framed 600 400 00CA0000").c_str(), "%d %d", &framedWidth, &framedHeight), 2);
    const int frameWidth = 600 - framedWidth;
    const int frameHeight = 400 - framedHeight;
    ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &clientWidth, &clientHeight), 2);
    ASSERT_EQ(std::sscanf(Ask(std::string("place ") + MainField::StatusBar).c_str(), "%*d %d", &barTop), 1);
    EXPECT_EQ(clientWidth, MainField::DesignClientWidth);
    EXPECT_EQ(barTop, MainField::DesignClientHeight) << "the design's client area, above the status bar";
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(Ask("size").c_str(), "%d %d", &width, &height), 2);
    EXPECT_EQ(width, clientWidth + frameWidth);
    EXPECT_GT(height, clientHeight + frameHeight + 10) << "a menu bar's height more";
    EXPECT_EQ(Ask(std::string("place ") + MainField::WriteOffset), "190 220 60 24");
    EXPECT_EQ(Ask(std::string("place ") + MainField::ReadCheck), "280 347 90 20");
    EXPECT_EQ(Ask(std::string("place ") + MainField::Max), "95 340 85 24");
    EXPECT_EQ(Ask(std::string("place ") + MainField::Converter), "120 10 140 20");
}

TEST_F(MenuTest, DeviceItemsAreGreyedAndDoNothingUntilADeviceAnswers) {
    for (const ItemState& item : ItemStates) EXPECT_EQ(State(item.command), item.withoutDevice) << item.command;
    // Each returns once handled; a file dialog or message box would hold it.
    for (const char* command : {SaveCommand, LoadCommand, RecordsCommand, RecordCommand, CertificateCommand}) {
        ASSERT_TRUE(Ok(std::string("commandwait ") + command)) << command;
    }
    Connect();
    for (const ItemState& item : ItemStates) EXPECT_EQ(State(item.command), item.connected) << item.command;
}

TEST_F(MenuTest, AboutTellsVersionCommitAndLicence) {
    ASSERT_TRUE(Ok("command 302"));
    ASSERT_TRUE(Ok("box About VQ8 config"));
    const std::string text = Ask("text id:65535");
    EXPECT_EQ(text.rfind("VQ8 config\\nVersion 0.1.0\\nCommit ", 0), 0u) << text;
    EXPECT_NE(text.find("MIT licence"), std::string::npos) << text;
    ASSERT_TRUE(Ok("dismiss"));
}

TEST_F(MenuTest, F1WithoutTheGuideBesideTheProgramSaysWhereItLooked) {
    ASSERT_TRUE(Ok("keys f1"));
    ASSERT_TRUE(Ok("box User guide"));
    const std::string text = Ask("text id:65535");
    EXPECT_EQ(text.rfind("The user guide was not found beside the program:\\n", 0), 0u) << text;
    EXPECT_NE(text.find("User guide.html"), std::string::npos) << text;
    ASSERT_TRUE(Ok("dismiss"));
}

TEST_F(MenuTest, ExitEndsTheProgram) {
    ASSERT_TRUE(Ok("command 65300"));
    EXPECT_EQ(tool->Wait(std::chrono::seconds(10)), 0);
}

}  // namespace
