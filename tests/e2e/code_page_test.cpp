// The window's texts on a Windows whose ANSI code page is 1251 (Cyrillic),
// which holds neither German's ä, ö, ü and ß nor any Chinese character:
// with the German and the Chinese interface chosen, a technician's round
// (connect, a write and one the transmitter leaves unanswered, the status
// bar through the silence, the probe and calibration dialogs, the history
// database dialog, a refused file's message, the history window and the
// certificate's dialog) reads back whole through the wide API. Each text
// is compared with what the tool means to show: its English text through
// the chosen language's catalogue, its figures where its format has them;
// and in every place the technician's data reaches, a sample outside the
// code page: the history file's path, a configuration file's name, the
// user and computer of the history's events, a technician's name.
#include "tests/e2e/history_session.h"
#include "tests/e2e/support/shown_texts.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace h = history_session;

// "Prüfstand 测试": in German and Chinese, neither of them in code page 1251.
constexpr const char* Folder = "Pr\xC3\xBC" "fstand \xE6\xB5\x8B\xE8\xAF\x95";
constexpr const char* HistoryName = "Gr\xC3\xB6\xC3\x9F" "e \xE6\xA0\xA1\xE5\x87\x86.sqlite";  // Größe 校准
constexpr const char* EmptyConfiguration = "leer \xC3\xA4\xC3\xB6\xC3\xBC \xE9\x85\x8D\xE7\xBD\xAE.json";  // leer äöü 配置
constexpr const char* User = "J\xC3\xBCrgen Gro\xC3\x9F \xE5\xBC\xA0\xE4\xBC\x9F";  // Jürgen Groß 张伟
constexpr const char* Computer = "Pr\xC3\xBC" "fplatz-\xE6\xB5\x8B\xE8\xAF\x95";  // Prüfplatz-测试
constexpr const char* Technician = "\xC3\x84nne M\xC3\xBCller \xE6\x9D\x8E\xE5\xA8\x9C";  // Änne Müller 李娜

struct Interface {
    const char* name;
    const char* language;  // the user's setting, a catalogue's name
};

void PrintTo(const Interface& row, std::ostream* os) { *os << row.name; }

// A driver answer of "NAME=TEXT" entries separated by '|', in order.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& answer) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t start = 0;
    while (start < answer.size()) {
        std::size_t end = answer.find('|', start);
        if (end == std::string::npos) end = answer.size();
        const std::string entry = answer.substr(start, end - start);
        const std::size_t equals = entry.find('=');
        entries.emplace_back(entry.substr(0, equals), equals == std::string::npos ? "" : entry.substr(equals + 1));
        start = end + 1;
    }
    return entries;
}

std::string UserName() {
    const passwd* user = getpwuid(getuid());
    return user != nullptr ? user->pw_name : "";
}

class CodePage1251 : public HistorySession, public testing::WithParamInterface<Interface> {
protected:
    void SetUp() override {
        ASSERT_TRUE(shown.Ready()) << "no catalogue " << GetParam().language << " in " << WindowsBuildDir();
        // Wine takes each program's ANSI code page from its LC_CTYPE: 1251
        // for Russian, from the locale the build made (without it Wine would
        // take the Unix file names for ASCII, and find no name outside it).
        // The display language from LC_MESSAGES: English, so that Wine's own
        // dialogs (Open) keep their titles.
        setenv("LOCPATH", VQ8_TEST_LOCPATH, 1);
        unsetenv("LC_ALL");
        setenv("LC_CTYPE", "ru_RU.UTF-8", 1);
        setenv("LC_MESSAGES", "en_US.UTF-8", 1);
        std::filesystem::create_directories(files.LinuxPath(Folder));
        HistorySession::SetUp();
    }

    std::string PrepareProgram() override {
        EXPECT_EQ(driver->Command("codepage"), "ok 1251") << "the prefix's programs are not on code page 1251";
        EXPECT_EQ(driver->Command(std::string("language ") + GetParam().language), "ok");
        PrepareHistory();
        EXPECT_EQ(driver->Command("historyfile " + files.WinePath(HistoryPath())), "ok");
        return DialogSession::PrepareProgram();
    }

    // One transmitter, 100001 (the simulator's), visited and written from a
    // PC of a German and Chinese name by a user of one, and calibrated.
    void PrepareHistory() override {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(files.LinuxPath(HistoryPath())).ok);
        VisitEvent visit = h::Visit(100001, "2026-06-10T08:00:00Z", 120, 0, 1.25f);
        visit.place.user = User;
        visit.place.computer = Computer;
        ASSERT_TRUE(store.AddVisit(visit).ok);
        WriteEventRecord write = h::Write(100001, "2026-06-10T08:05:00Z");
        write.place.user = User;
        write.place.computer = Computer;
        ASSERT_TRUE(store.AddWrite(write).ok);
        ASSERT_TRUE(store.AddCalibration(h::Calibration(100001, "2026-06-10T09:00:00Z", 0, false, 96.4)).ok);
        store.Close();
    }

    void TearDown() override {
        if (driver != nullptr) {
            EXPECT_EQ(driver->Command("language"), "ok");
        }
        HistorySession::TearDown();
    }

    static std::string HistoryPath() { return std::string(Folder) + "/" + HistoryName; }

    // Every text the current window's controls show, each as `expected`
    // has it; a control missing there shows no text.
    void ExpectTexts(const std::string& window, const std::map<std::string, std::string>& expected) {
        const std::vector<std::pair<std::string, std::string>> shownTexts = Entries(Ask("shown"));
        ASSERT_FALSE(shownTexts.empty()) << window;
        for (const auto& [control, text] : shownTexts) {
            const auto wanted = expected.find(control);
            EXPECT_EQ(text, wanted != expected.end() ? wanted->second : "") << window << ", " << control;
        }
    }

    // The current dialog's title and texts: its template's through the
    // catalogue, but for the items the tool fills itself, as `filled` has them.
    void ExpectDialogTexts(int templateId, const std::map<std::string, std::string>& filled) {
        const std::string answer = Ask("dialogtemplate " + std::to_string(templateId));
        std::map<std::string, std::string> expected;
        std::string title;
        for (const auto& [control, text] : Entries(answer)) {
            if (control == "title") {
                title = text;
            } else {
                expected[control] = shown(text);
            }
        }
        ASSERT_FALSE(title.empty()) << answer;
        EXPECT_EQ(Ask("title"), shown(title));
        for (const auto& [control, text] : filled) expected[control] = text;
        ExpectTexts("dialog " + title, expected);
    }

    // The menu's entries, each as the resource's menu has it, through the catalogue.
    std::string ShownMenu(const std::string& listing) {
        std::string translated;
        for (const auto& [path, command] : Entries(listing)) {
            std::string entry;
            std::size_t start = 0;
            for (std::size_t step; (step = path.find('>', start)) != std::string::npos; start = step + 1) {
                entry += shown(path.substr(start, step - start)) + ">";
            }
            const std::string last = path.substr(start);
            entry += last == "-" ? last : shown(last);
            translated += (translated.empty() ? "" : "|") + entry + (command.empty() ? "" : "=" + command);
        }
        return translated;
    }

    ShownTexts shown{GetParam().language};
};

TEST_P(CodePage1251, EveryTextReadsBackWhole) {
    ASSERT_TRUE(device.SetValue("output", "4"));
    ASSERT_TRUE(device.SetValue("probe", "0"));
    ASSERT_TRUE(device.SetValue("date", "2024-03-15"));
    ASSERT_TRUE(device.SetValue("damping", "7"));
    ASSERT_TRUE(device.SetValue("offset", "0"));
    ASSERT_TRUE(device.SetValue("slope", "-59.16"));
    ASSERT_TRUE(device.SetValue("min", "0"));
    ASSERT_TRUE(device.SetValue("max", "14"));
    ASSERT_TRUE(device.SetValue("voltage", "0"));
    Connect();
    const std::string connected = "COM5: VQ8 100001";
    ASSERT_TRUE(WaitForStatusParts({connected, "", Filled(shown.Plural("%lu error", "%lu errors", 0), {"0"}),
                                    Filled(shown("History: %s"), {HistoryName})}));
    EXPECT_EQ(StatusTip(3), Filled(shown("History: %s"), {files.WinePath(HistoryPath())}));

    // The main window, as ui/main_window.cpp makes it: the labels by their class and number.
    ExpectTexts("the main window",
                {{"Static#0", shown("&Port")},          {MainField::PortList, "COM5"},
                 {"Static#1", shown("Converter")},     {MainField::Converter, "VQ8"},
                 {"Static#3", shown("Firmware")},      {MainField::Firmware, "1.03"},
                 {"Static#5", shown("Serial number")}, {MainField::Serial, "100001"},
                 {"Static#7", shown("Output")},        {MainField::Output, shown("Active 0 to 20 mA")},
                 {"Static#9", shown("Pro&be")},         {MainField::Probe, shown("pH")},
                 {MainField::ProbeButton, "..."},      {"Static#11", shown("&Calibration")},
                 {MainField::Calibration, "2024-03-15"}, {MainField::CalibrationButton, "..."},
                 {"Button#2", shown("Input")},         {"Static#13", shown("&Damping")},
                 {MainField::DampingList, "7"},        {"Static#14", shown("&Offset")},
                 {MainField::Offset, "0.000"},         {MainField::WriteOffset, shown("Write")},
                 {"Static#15", shown("&Slope")},        {MainField::Slope, "-59.160"},
                 {MainField::WriteSlope, shown("Write")}, {"Static#16", shown("D&epth")},
                 {MainField::Depth, "0.000"},          {MainField::WriteDepth, shown("Write")},
                 {"Static#17", shown("&Min")},          {MainField::Min, "0.00"},
                 {MainField::WriteMin, shown("Write")}, {"Static#18", shown("Ma&x")},
                 {MainField::Max, "14.00"},            {MainField::WriteMax, shown("Write")},
                 {"Button#8", shown("Internal values")}, {"Static#19", shown("Voltage [mV]")},
                 {MainField::Voltage, "0.000"},        {"Static#21", shown("Value")},
                 {MainField::Value, "7.00"},           {"Static#23", shown("Ratio [%]")},
                 {MainField::Ratio, "50.00"},          {MainField::ReadCheck, shown("&Read")},
                 {MainField::CertificateButton, shown("Cer&tificate...")},
                 {MainField::Due, shown("no interval")},
                 {MainField::StatusBar, StatusParts().at(0)}});
    EXPECT_EQ(Ask("title"), "VQ8 config");
    EXPECT_EQ(Ask(std::string("items ") + MainField::PortList), "COM5|" + shown("Demo transmitter")) << "the demo ends the list, in the language";
    std::string steps;
    for (int step = 0; step <= 30; ++step) steps += (step == 0 ? "" : "|") + std::to_string(step);
    EXPECT_EQ(Ask(std::string("items ") + MainField::DampingList), steps);
    // View > Language's languages come after its own item, each in its own
    // name, whatever the interface speaks.
    const std::string languages = shown("&View") + ">" + shown("&Language") + ">";
    std::string menu = ShownMenu(Ask("menu"));
    const std::size_t itsItem = menu.find("=410");
    ASSERT_NE(itsItem, std::string::npos) << menu;
    menu.insert(itsItem + 4, "|" + languages + "-|" + languages + "&Deutsch=411|" + languages + "&English=412|" +
                                  languages + "E&spa\xC3\xB1ol=413|" + languages + "&Fran\xC3\xA7" "ais=414|" +
                                  languages +
                                  "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x88\xE7\xAE\x80\xE4\xBD\x93\xEF\xBC\x89(&Z)=415");
    EXPECT_EQ(Ask("menutexts"), menu);

    // A write the transmitter confirms, then one it leaves unanswered while
    // "Read" polls: the message, and the status bar through the silence.
    ASSERT_TRUE(Ok(std::string("settext ") + MainField::Offset + " 0.5"));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::WriteOffset));
    EXPECT_TRUE(WaitForText(MainField::Offset, "0.500"));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_TRUE(WaitForStatus(1, Pattern(shown("Live, %s ago"))));
    Fault("silence");
    ASSERT_TRUE(Ok(std::string("settext ") + MainField::Offset + " 2.5"));
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::WriteOffset));
    ASSERT_TRUE(Ok("box " + shown("Write")));
    const std::string unanswered = Ask("text id:65535");
    EXPECT_NE(unanswered.find(Filled(shown("%s was not written: the transmitter did not answer."), {shown("Offset")})),
              std::string::npos)
        << unanswered;
    EXPECT_NE(unanswered.find(Filled(shown("The field shows the value it last confirmed (%s)."), {"0.500"})),
              std::string::npos)
        << unanswered;
    ASSERT_TRUE(Ok("dismiss"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForStatus(0, Pattern(shown("%s: no answer since %s"))));
    EXPECT_TRUE(WaitForStatus(1, Pattern(shown("Live, no answer for %.0f s")) + "|" + Pattern(shown("Live, no answer"))));
    EXPECT_TRUE(WaitForStatusTip(1, Pattern(shown("Live, no answer for %.0f s"))));
    EXPECT_TRUE(WaitForStatus(2, Pattern(shown.Plural("%lu error", "%lu errors", 2))));
    EXPECT_TRUE(WaitForStatusTip(2, Pattern(shown("Last error: %s (%s)")) + "|" + Pattern(shown("Last error: %s (set %s)"))));
    device.ClearFaults();
    EXPECT_TRUE(WaitForStatus(0, connected));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_TRUE(WaitForStatus(1, ""));

    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog " + shown("Probe")));
    ExpectDialogTexts(ProbeDialogTemplate, {{"id:" + std::to_string(ProbeTypeListItem), shown("pH")}});
    EXPECT_EQ(Ask("items id:" + std::to_string(ProbeTypeListItem)),
              shown("pH") + "|" + shown("Redox") + "|" + shown("Chlorine") + "|" + shown("Oxygen"));
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + shown("Probe")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog " + shown("Calibration")));
    ExpectDialogTexts(CalibrationDialogTemplate, {{"id:" + std::to_string(CalibrationProbeNameItem), shown("pH")},
                                                  {"id:" + std::to_string(CalibrationLiveVoltageItem), "0.000"}});
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + shown("Calibration")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(HistoryDatabaseCommand)));
    ASSERT_TRUE(Ok("dialog " + shown("History database")));
    ExpectDialogTexts(HistoryDialogTemplate, {{"id:" + std::to_string(HistoryPathItem), files.WinePath(HistoryPath())}});
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + shown("History database")));

    // A message box that names a file the tool refused.
    files.Write(std::string(Folder) + "/" + EmptyConfiguration, "");
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(LoadConfigurationCommand)));
    // The system's own dialog, in Windows' language (English here).
    ASSERT_TRUE(Ok("dialog Open"));
    ASSERT_TRUE(Ok("filename " + files.WinePath(std::string(Folder) + "/" + EmptyConfiguration)));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Open"));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("box " + shown("Load configuration")));
    EXPECT_EQ(Ask("text id:65535"), files.WinePath(std::string(Folder) + "/" + EmptyConfiguration) + ": " +
                                        Filled(shown("line %d"), {"1"}) + ": " + shown("the file is empty") + "\\n\\n" +
                                        shown("Nothing was written to the transmitter."));
    ASSERT_TRUE(Ok("dismiss"));

    // The history window: its labels and buttons, the write's user and computer in its row and its details.
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(HistoryWindowCommand)));
    ASSERT_TRUE(Ok("window " + shown("History")));
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:05:00", shown.InContext("event", "Write"));
    const std::string details = Ask(std::string("text ") + h::Details);
    ExpectTexts("the history window",
                {{h::StatusLine, Filled(shown("History: %s"), {files.WinePath(HistoryPath())})},
                 {"Static#1", shown("&Transmitters")}, {"Static#2", shown("&Events")},
                 {"Static#3", shown("&Details")}, {h::Details, details},
                 {h::AgeingLine, shown("no ageing figure: needs two two-point pH calibrations")},
                 {h::AllTransmitters, shown("&All transmitters")}, {h::ExportButton, shown("E&xport...")},
                 {h::CertificateButton, shown("&Certificate...")}, {h::OnlyDue, shown("Only d&ue and overdue")},
                 {"Static#5", shown("Certificate &number")}, {h::FindCertificate, shown("&Find")},
                 {h::ShowDemonstrations, shown("&Show demonstrations")}});
    bool found = false;
    for (int index = 0, rows = Count(h::Events); index < rows; ++index) {
        const std::vector<std::string> row = Row(h::Events, index);
        if (row.empty() || row[0] != "2026-06-10 10:05:00") continue;
        found = true;
        EXPECT_NE(std::find(row.begin(), row.end(), User), row.end()) << testing::PrintToString(row);
    }
    EXPECT_TRUE(found) << "no row of the write";
    EXPECT_NE(details.find(Filled(shown("%s: %s"), {shown("User"), User}) + "\\n" +
                           Filled(shown("%s: %s"), {shown("Computer"), Computer})),
              std::string::npos)
        << details;

    // The certificate's dialog: the technician's name, the Windows user's at first, typed anew.
    SelectEvent("2026-06-10 10:00:00", shown.InContext("event", "Calibration"));
    ASSERT_TRUE(Ok(std::string("postclick ") + h::CertificateButton));
    ASSERT_TRUE(Ok("dialog " + shown("Certificate")));
    const std::string technician = "id:" + std::to_string(CertificateTechnicianItem);
    // The certificate's language at first the interface's, in its own name.
    ExpectDialogTexts(CertificateDialogTemplate,
                      {{technician, UserName()},
                       {"id:" + std::to_string(CertificateLanguageItem), shown.InContext("language's own name", "English")}});
    ASSERT_TRUE(Ok("settext " + technician + " " + Technician));
    EXPECT_EQ(Ask("text " + technician), Technician);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + shown("Certificate")));
}

INSTANTIATE_TEST_SUITE_P(Interfaces, CodePage1251,
                         testing::Values(Interface{"German", "de"}, Interface{"Chinese", "zh_CN"}), ByName());

}  // namespace
