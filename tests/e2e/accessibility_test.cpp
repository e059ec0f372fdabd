// What a screen reader hears of the tool, read from another process as
// assistive technology reads it (the driver's AccessibleObjectFromWindow):
// each control's name and role by table, window by window, every visible
// control named with a role of its own, the status bar's parts, the value
// fields' values, the main window's mnemonics, and the state announced once
// per change while the live values' age moves on unannounced.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/calibration_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// MSAA's roles (ROLE_SYSTEM_*), as the driver answers them.
enum Role : int {
    Client = 10,
    Chart = 17,
    Grouping = 20,
    StatusBarRole = 23,
    List = 33,
    StaticText = 41,
    Text = 42,
    PushButton = 43,
    CheckButton = 44,
    RadioButton = 45,
    ComboBox = 46,
    ProgressBar = 48,
};
constexpr unsigned long ReadOnly = 0x40;  // STATE_SYSTEM_READONLY

struct Named {
    const char* control;
    int role;
    const char* name;
};

const std::vector<Named> MainWindow = {
    {MainField::PortList, ComboBox, "Port"},
    {MainField::Converter, StaticText, "Converter"},
    {MainField::Firmware, StaticText, "Firmware"},
    {MainField::Serial, StaticText, "Serial number"},
    {MainField::Output, StaticText, "Output"},
    {MainField::Probe, StaticText, "Probe"},
    {MainField::ProbeButton, PushButton, "Probe type..."},
    {MainField::Calibration, StaticText, "Calibration"},
    {MainField::CalibrationButton, PushButton, "Calibration..."},
    {MainField::CertificateButton, PushButton, "Calibration certificate..."},
    {MainField::DampingList, ComboBox, "Damping"},
    {MainField::Offset, Text, "Offset"},
    {MainField::WriteOffset, PushButton, "Write offset"},
    {MainField::Slope, Text, "Slope"},
    {MainField::WriteSlope, PushButton, "Write slope"},
    {MainField::Depth, Text, "Depth"},
    {MainField::WriteDepth, PushButton, "Write depth"},
    {MainField::Min, Text, "Min"},
    {MainField::WriteMin, PushButton, "Write min"},
    {MainField::Max, Text, "Max"},
    {MainField::WriteMax, PushButton, "Write max"},
    {MainField::Voltage, StaticText, "Voltage [mV]"},
    {MainField::Value, StaticText, "Value"},
    {MainField::Ratio, StaticText, "Ratio [%]"},
    {MainField::ReadCheck, CheckButton, "Read"},
    {MainField::StatusBar, StatusBarRole, "Status"},
    {MainField::Due, StaticText, "Calibration due"},
    {"Static#0", StaticText, "Port"},
    {"Static#14", StaticText, "Offset"},
    {"Button#2", Grouping, "Input"},
};

const std::vector<Named> ProbeDialog = {
    {"Static#0", StaticText, "Type"},
    {"id:101", ComboBox, "Probe type"},
    {"id:1", PushButton, "OK"},
};

const std::vector<Named> CalibrationDialog = {
    {CalibrationItem::ProbeName, StaticText, "Probe"},
    {CalibrationItem::LiveVoltage, StaticText, "Voltage [mV]"},
    {CalibrationItem::SinglePoint, CheckButton, "Single-point"},
    {CalibrationItem::Normal1, Text, "Normal, point 1"},
    {CalibrationItem::Value1, StaticText, "Value, point 1"},
    {CalibrationItem::Voltage1, StaticText, "Voltage, point 1"},
    {CalibrationItem::Point1, PushButton, "Measure point 1"},
    {CalibrationItem::Normal2, Text, "Normal, point 2"},
    {CalibrationItem::Value2, StaticText, "Value, point 2"},
    {CalibrationItem::Voltage2, StaticText, "Voltage, point 2"},
    {CalibrationItem::Point2, PushButton, "Measure point 2"},
    {CalibrationItem::Progress, ProgressBar, "Averaging"},
    {CalibrationItem::Figures1, StaticText, "Point 1 stability"},
    {CalibrationItem::Hint1, StaticText, "Point 1 standard"},
    {CalibrationItem::Figures2, StaticText, "Point 2 stability"},
    {CalibrationItem::Hint2, StaticText, "Point 2 standard"},
    {CalibrationItem::Result, StaticText, "Result"},
    {CalibrationItem::Quality, StaticText, "Quality"},
    {CalibrationItem::Spacing, StaticText, "Point spacing"},
    {CalibrationItem::Trend, Chart, "Voltage trend"},
    {"id:1", PushButton, "OK"},
};

const std::vector<Named> HistoryWindow = {
    {"id:110", StaticText, "History file"},
    {"id:101", List, "Transmitters"},
    {"id:102", List, "Events"},
    {"id:103", Text, "Details"},
    {"id:104", Chart, "Probe ageing"},
    {"id:105", StaticText, "Ageing"},
    {"id:107", CheckButton, "All transmitters"},
    {"id:106", PushButton, "Export..."},
    {"id:108", PushButton, "Certificate..."},
    {"id:114", CheckButton, "Show demonstrations"},
    {"id:109", CheckButton, "Only due and overdue"},
    {"id:111", Text, "Certificate number"},
    {"id:112", PushButton, "Find"},
    {"id:113", StaticText, "Search result"},
};

// Each rule's field by its row and column, as the dialog's messages name it.
const std::vector<Named> PolicyDialog = {
    {"id:110", Text, "pH interval (days)"},
    {"id:111", Text, "pH slope min"},
    {"id:114", Text, "pH offset within"},
    {"id:123", Text, "Redox offset min"},
    {"id:135", Text, "Chlorine stable within (s)"},
    {"id:145", Text, "Oxygen stable within (s)"},
    {"id:150", Text, "pH standards"},
    {"id:152", Text, "Organisation name"},
    {"id:154", StaticText, "Logo"},
    {"id:157", Text, "Reason for the change"},
    {"id:158", StaticText, "Last change"},
    {"id:159", PushButton, "Reset to defaults"},
};

const std::vector<Named> TrendWindow = {
    {"id:101", Chart, "Voltage [mV]"},
    {"id:102", Chart, "Value"},
};

const std::vector<Named> HistoryDatabaseDialog = {
    {"id:101", RadioButton, "This PC (a file)"},
    {"id:102", Text, "History file"},
    {"id:103", PushButton, "Browse..."},
    {"id:104", RadioButton, "A team server (ODBC connection string)"},
    {"id:105", Text, "Connection string"},
    {"id:106", Text, "Password"},
    {"id:107", PushButton, "Test connection"},
    {"id:108", StaticText, "Test result"},
    {"id:1", PushButton, "OK"},
    {"id:2", PushButton, "Cancel"},
};

// What the status bar's parts are, first to last.
const std::vector<std::string> PartDescriptions = {"Connection", "Live values", "Errors", "Service history"};

constexpr const char* Connected = "COM5: VQ8 100001";

// The driver's "ROLE|NAME|VALUE|DESCRIPTION|STATE".
struct Facts {
    int role = -1;
    std::string name;
    std::string value;
    std::string description;
    unsigned long state = 0;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        pieces.push_back(text.substr(start, end - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The letter after a single "&" of `text`, upper case; 0 for none.
char Mnemonic(const std::string& text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&') continue;
        if (text[at + 1] == '&') {
            ++at;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
    }
    return 0;
}

class AccessibilityTest : public DialogSession {
protected:
    Facts Read(const std::string& control, int child = 0) {
        Facts facts;
        const std::string answer = driver->Command("accessible " + control + " " + std::to_string(child));
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << control << " child " << child << ": " << answer;
        if (answer.rfind("ok ", 0) != 0) return facts;
        const std::vector<std::string> fields = Split(answer.substr(3), '|');
        if (fields.size() != 5) {
            ADD_FAILURE() << control << ": " << answer;
            return facts;
        }
        facts.role = std::atoi(fields[0].c_str());
        facts.name = fields[1];
        facts.value = fields[2];
        facts.description = fields[3];
        facts.state = std::strtoul(fields[4].c_str(), nullptr, 16);
        return facts;
    }

    // Each row's role and name, and every visible control of the current
    // window named, with a role that is not the bare "client" of a window
    // that says nothing of itself (a list view's header is the list's own part).
    void ExpectNamed(const char* window, const std::vector<Named>& rows) {
        for (const Named& row : rows) {
            const Facts facts = Read(row.control);
            EXPECT_EQ(facts.role, row.role) << window << " " << row.control;
            EXPECT_EQ(facts.name, row.name) << window << " " << row.control;
        }
        for (const std::string& listed : Split(Ask("accessibles"), '|')) {
            const std::vector<std::string> words = Split(listed, ' ');
            ASSERT_GE(words.size(), 2u) << window << ": " << listed;
            if (words[0].rfind("SysHeader32#", 0) == 0) continue;
            EXPECT_NE(words[1], "none") << window << " " << words[0] << " answers no accessible object";
            EXPECT_NE(words[1], std::to_string(Client)) << window << " " << words[0] << " has no role of its own";
            EXPECT_GT(words.size(), 2u) << window << " " << words[0] << " has no name";
        }
    }

    testing::AssertionResult WaitForEvents(const std::string& expected,
                                           std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string events;
        for (;;) {
            events = Ask(std::string("events ") + MainField::StatusBar);
            if (events == expected) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the status bar's events are \"" << events << "\", not \""
                                                   << expected << "\"";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
};

TEST_F(AccessibilityTest, EveryControlHasANameAndARoleWindowByWindow) {
    Connect();
    ASSERT_TRUE(WaitForStatus(0, Connected));
    ExpectNamed("main window", MainWindow);

    // The status bar's parts: named by their texts, described by what they are.
    const std::vector<std::string> shown = StatusParts();
    ASSERT_EQ(shown.size(), PartDescriptions.size());
    EXPECT_EQ(Ask(std::string("accessiblecount ") + MainField::StatusBar), std::to_string(shown.size()));
    for (std::size_t part = 0; part < shown.size(); ++part) {
        const Facts facts = Read(MainField::StatusBar, static_cast<int>(part) + 1);
        EXPECT_EQ(facts.role, StaticText) << "part " << part;
        EXPECT_EQ(facts.name, shown[part]) << "part " << part;
        EXPECT_EQ(facts.description, PartDescriptions[part]) << "part " << part;
    }

    // A value field keeps its label's name; its text is its value, read only.
    for (const char* field : {MainField::Serial, MainField::Firmware, MainField::Probe}) {
        const Facts facts = Read(field);
        EXPECT_EQ(facts.value, Text(field)) << field;
        EXPECT_FALSE(facts.value.empty()) << field;
        EXPECT_NE(facts.state & ReadOnly, 0u) << field;
    }

    // Mnemonics differ from each other and from the menu bar's, which Alt
    // and the same letter would open otherwise.
    std::map<char, std::string> mnemonics;
    for (const std::string& popup : {std::string("&File"), std::string("&View"), std::string("&Help")}) {
        ASSERT_NE(Ask("menu").find(popup + ">"), std::string::npos) << popup;
        mnemonics[Mnemonic(popup)] = popup;
    }
    for (const std::string& listed : Split(Ask("texts"), '|')) {
        const std::size_t space = listed.find(' ');
        const char letter = Mnemonic(listed.substr(space + 1));
        if (letter == 0) continue;
        const auto [kept, fresh] = mnemonics.emplace(letter, listed);
        EXPECT_TRUE(fresh) << "'" << letter << "' of " << listed << " and of " << kept->second;
    }
    EXPECT_EQ(mnemonics.size(), 14u) << "File, View, Help and eleven of the window";

    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    ExpectNamed("probe dialog", ProbeDialog);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Probe"));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog Calibration"));
    ExpectNamed("calibration dialog", CalibrationDialog);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration"));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 402"));
    ASSERT_TRUE(Ok("window History"));
    ExpectNamed("history window", HistoryWindow);
    ASSERT_TRUE(Ok("close"));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window Trend"));
    ExpectNamed("trend window", TrendWindow);
    ASSERT_TRUE(Ok("close"));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 212"));
    ASSERT_TRUE(Ok("dialog History database"));
    ExpectNamed("history database dialog", HistoryDatabaseDialog);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone History database"));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 214"));
    ASSERT_TRUE(Ok("dialog Calibration policy"));
    ExpectNamed("calibration policy dialog", PolicyDialog);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration policy"));
}

// The connection's state is told once per change (EVENT_OBJECT_NAMECHANGE
// of the state part); the live values' age, the polls' values and a silence
// that goes on are not, and nothing is a live region.
TEST_F(AccessibilityTest, TheStateIsAnnouncedOncePerChangeAndTheReadingsNever) {
    ASSERT_TRUE(Ok("events start"));
    Connect();
    ASSERT_TRUE(WaitForStatus(0, Connected));
    // "Connecting to COM5…", then connected: each once.
    EXPECT_TRUE(WaitForEvents("name:1|name:1"));

    // Three answered polls, a second apart: new readings and ages in the status bar.
    const std::size_t read = device.Trace().size();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ASSERT_TRUE(WaitForVoltageAnswers(read, 3));
    ASSERT_TRUE(WaitForStatus(1, R"(Live, \d\.\d s ago)"));
    const Facts field = Read(MainField::Voltage);
    EXPECT_EQ(field.name, "Voltage [mV]") << "the name stays while the value changes";
    EXPECT_FALSE(field.value.empty());

    // A silence: told once, and not again while it goes on for three polls.
    Fault("silence@voltage");
    ASSERT_TRUE(WaitForStatus(0, R"(COM5: no answer since \d\d:\d\d:\d\d)"));
    ASSERT_TRUE(WaitForRequests(Requests().size() + 3));
    ASSERT_TRUE(WaitForStatusTip(1, R"(Live, no answer for [1-9]\d* s)"));
    device.ClearFaults();
    ASSERT_TRUE(WaitForStatus(0, Connected));
    EXPECT_TRUE(WaitForEvents("name:1|name:1|name:1|name:1"));
    for (const char* control : {MainField::Voltage, MainField::Value, MainField::Ratio, MainField::Serial}) {
        EXPECT_EQ(Ask(std::string("events ") + control), "") << control;
    }
}

}  // namespace
