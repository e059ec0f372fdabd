// The service-history window end to end: View > History (Ctrl+H) on a
// history file the test writes before the tool starts (named in the
// registry as the technician's choice): the transmitters and their events,
// sorting, the details of a visit, the export, the probe's ageing, the
// certificate of a calibration and a file that cannot be used.
//
// The certificate is opened through the prefix's association for .html,
// which the test points at a recorder (Wine's cmd writing the name it was
// given into a file of the test) for the case: no browser of the host is
// ever started.
#include "tests/e2e/calibration_session.h"
#include "tests/e2e/history_session.h"
#include "tests/e2e/support/shown_texts.h"
#include "resources/resource_ids.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace history_session;

class HistoryWindowTest : public HistorySession {};

constexpr unsigned long WsVisible = 0x10000000;


TEST_F(HistoryWindowTest, CtrlHOpensOnTheConnectedTransmitterWithItsVisitsNewestFirst) {
    // Sorted by serial number downwards, the connected transmitter is not the first row.
    OpenHistory();
    EXPECT_EQ(Row(Transmitters, 0).at(0), "300003") << "the last visited, with no transmitter connected";
    EXPECT_EQ(Ask(std::string("text ") + StatusLine), "History: " + files.WinePath(HistoryFile));
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " 0"));
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " 0"));
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(Ok("gone History"));
    ASSERT_TRUE(UseMainWindow());
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Serial, "100001"));
    OpenHistory(true);
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"300003", "200002", "100001", ""}));
    EXPECT_EQ(Ask(std::string("listselected ") + Transmitters), "2");
    EXPECT_EQ(Row(Transmitters, 2).at(6), "3") << "the connect's visit is one more";
    // Visits, writes and calibrations in one list, newest first: the connect's visit on top.
    EXPECT_EQ(Count(Events), 8);
    EXPECT_EQ(Row(Events, 0).at(1), "Visit");
    EXPECT_EQ(Row(Events, 0).at(4), "COM5");
    std::vector<std::string> visits;
    const std::vector<std::string> kinds = Column(Events, 1);
    const std::vector<std::string> times = Column(Events, 0);
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        if (kinds[row] == "Visit") visits.push_back(times[row]);
    }
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[1], "2026-06-10 10:00:00") << "local: UTC and its offset";
    EXPECT_EQ(visits[2], "2026-01-10 09:00:00");
    EXPECT_GT(visits[0], visits[1]);
    EXPECT_EQ(Row(Events, 2), (std::vector<std::string>{"2026-06-10 10:05:00", "Write",
                                                         "offset 1.2 -> 1.25 (Write button)", "anna", "COM5"}));
}

// A click on a column sorts by it, a second click the other way; numbers as numbers,
// the transmitter without a serial number last both ways.
struct SortCase {
    const char* name;
    int column;
    std::vector<std::string> upwards;
    std::vector<std::string> downwards;
};

void PrintTo(const SortCase& row, std::ostream* os) { *os << row.name; }

class HistoryWindowSorting : public HistoryWindowTest, public testing::WithParamInterface<SortCase> {};

TEST_P(HistoryWindowSorting, ByAColumnBothWays) {
    const SortCase& row = GetParam();
    OpenHistory();
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"300003", "100001", "200002", ""}))
        << "the last visited first";
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " " + std::to_string(row.column)));
    EXPECT_EQ(Column(Transmitters, 0), row.upwards);
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " " + std::to_string(row.column)));
    EXPECT_EQ(Column(Transmitters, 0), row.downwards);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryWindowSorting,
    testing::Values(SortCase{"SerialNumber", 0, {"100001", "200002", "300003", ""}, {"300003", "200002", "100001", ""}},
                    // Days since the last calibration: 300003's is the newest; none for the visit alone.
                    SortCase{"AgeInDays", 5, {"300003", "100001", "200002", ""}, {"200002", "100001", "300003", ""}},
                    SortCase{"LastVisit", 3, {"", "200002", "100001", "300003"}, {"300003", "100001", "200002", ""}},
                    // 2 visits for 100001, one for the others: equal ones keep their order.
                    SortCase{"Visits", 6, {"300003", "200002", "", "100001"}, {"100001", "300003", "200002", ""}}),
    ByName());

TEST_F(HistoryWindowTest, DetailsOfAVisitShowWhatDiffersFromTheVisitBefore) {
    OpenHistory();
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:00:00", "Visit");
    const std::string details = Ask(std::string("text ") + Details);
    EXPECT_NE(details.find("Offset: 1.250\\n"), std::string::npos) << details;
    EXPECT_NE(details.find("Serial number: 100001\\n"), std::string::npos) << details;
    EXPECT_NE(details.find("Differs from the visit before (2026-01-10 09:00:00):\\nOffset: 1.200 -> 1.250\\n"),
              std::string::npos)
        << details;
    EXPECT_EQ(Ask(std::string("enabled ") + CertificateButton), "0") << "a visit is no calibration";
    SelectEvent("2026-01-10 09:00:00", "Visit");
    EXPECT_NE(Ask(std::string("text ") + Details).find("The first visit of this transmitter."), std::string::npos);
    // The visit without a serial number: that visit and the write at its port after it.
    SelectTransmitter("");
    EXPECT_EQ(Column(Events, 1), (std::vector<std::string>{"Write", "Visit"}));
    EXPECT_EQ(Row(Events, 0).at(4), "COM7");
}

// Another file chosen with File > History database... shows in the open
// window at once; the line names it whole, and a path longer than the line
// is shortened in its middle, the file's name kept.
TEST_F(HistoryWindowTest, ShowsAnotherFileAsSoonAsItIsChosen) {
    const std::string folder = "a folder whose name is long enough on its own to fill most of the line above the lists";
    std::filesystem::create_directory(files.LinuxPath(folder));
    const std::string other = folder + "/other.sqlite";
    OpenHistory();
    ASSERT_EQ(Count(Transmitters), 4);
    ASSERT_TRUE(UseMainWindow());
    // The history database dialog: this PC's file, typed in.
    ASSERT_TRUE(Ok("command 212"));
    ASSERT_TRUE(Ok("dialog History database"));
    ASSERT_TRUE(Ok("settext id:" + std::to_string(HistoryPathItem) + " " + files.WinePath(other)));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone History database"));
    ASSERT_TRUE(Ok("window History"));
    EXPECT_EQ(Ask(std::string("text ") + StatusLine), "History: " + files.WinePath(other));
    EXPECT_EQ(Ask("cut 100"), "");
    EXPECT_EQ(Count(Transmitters), 0) << "a new, empty history";
    EXPECT_EQ(Count(Events), 0);
    // The main window's title stays; its history part names the file, its tooltip the path.
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask("title"), Title);
    EXPECT_TRUE(WaitForStatus(3, R"(History: (other\.sqlite|this PC))"));
    EXPECT_EQ(StatusTip(3), "History: " + files.WinePath(other));
}

// The export of the selected transmitter or all, as CSV or JSON: every event once.
struct ExportCase {
    const char* name;
    bool all;
    const char* file;
};

void PrintTo(const ExportCase& row, std::ostream* os) { *os << row.name; }

class HistoryWindowExport : public HistoryWindowTest, public testing::WithParamInterface<ExportCase> {};

// The events each transmitter has in the export (the serial-less one is its visit).
constexpr int EventsOf100001 = 7;
constexpr int EventsOfAll = EventsOf100001 + 2 + 1 + 3;

TEST_P(HistoryWindowExport, WritesTheSelectedTransmitterOrAll) {
    const ExportCase& row = GetParam();
    OpenHistory();
    SelectTransmitter("100001");
    if (row.all) {
        ASSERT_TRUE(Ok(std::string("click ") + AllTransmitters));
    }
    SaveAs(std::string("postclick ") + ExportButton, "Export history", row.file);
    const std::optional<std::string> text = files.WaitFor(row.file);
    ASSERT_TRUE(text.has_value()) << "no file " << row.file;
    const bool json = std::string(row.file).find(".json") != std::string::npos;
    if (json) {
        const nlohmann::json root = nlohmann::json::parse(*text);
        EXPECT_EQ(root["format"], "VQ8 service history");
        const nlohmann::json& transmitters = root["transmitters"];
        ASSERT_EQ(transmitters.size(), row.all ? 4u : 1u);
        std::size_t events = 0;
        for (const nlohmann::json& transmitter : transmitters) {
            events += transmitter["visits"].size() + transmitter["writes"].size() + transmitter["calibrations"].size();
        }
        EXPECT_EQ(events, static_cast<std::size_t>(row.all ? EventsOfAll : EventsOf100001));
        if (!row.all) {
            EXPECT_EQ(transmitters[0]["serialNumber"], 100001);
        }
        return;
    }
    std::vector<std::string> records;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line != "\r") records.push_back(line);
    }
    ASSERT_EQ(records.size(), static_cast<std::size_t>(1 + (row.all ? EventsOfAll : EventsOf100001))) << *text;
    for (std::size_t record = 1; record < records.size() && !row.all; ++record) {
        EXPECT_NE(records[record].find("100001"), std::string::npos) << records[record];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryWindowExport,
                         testing::Values(ExportCase{"OneAsCsv", false, "one.csv"},
                                         ExportCase{"OneAsJson", false, "one.json"},
                                         ExportCase{"AllAsCsv", true, "all.csv"},
                                         ExportCase{"AllAsJson", true, "all.json"}),
                         ByName());

// The probe's ageing for each transmitter: the sentence, and the chart with its calibrations.
struct AgeingCase {
    const char* name;
    const char* serial;
    const char* sentence;
    int shown;  // calibrations in the chart; 0: the chart is hidden
    double lowest, highest;  // their slopes, within the chart's axis
};

void PrintTo(const AgeingCase& row, std::ostream* os) { *os << row.name; }

class HistoryWindowAgeing : public HistoryWindowTest, public testing::WithParamInterface<AgeingCase> {};

TEST_P(HistoryWindowAgeing, IsJudgedFromTheTwoPointPhCalibrations) {
    const AgeingCase& row = GetParam();
    OpenHistory();
    SelectTransmitter(row.serial);
    EXPECT_EQ(Ask(std::string("text ") + AgeingLine), row.sentence);
    EXPECT_EQ(Ask("class " + std::string(AgeingChart)), "Vq8AgeingChart");
    if (row.shown > 0) {
        TrendFigures figures = Trend(AgeingChart);
        EXPECT_EQ(figures.readings, row.shown);
        EXPECT_LE(figures.low, row.lowest);
        EXPECT_GE(figures.high, row.highest);
    }
    const unsigned long style = std::stoul(Ask("style " + std::string(AgeingChart)), nullptr, 16);
    EXPECT_EQ((style & WsVisible) != 0, row.shown > 0) << "the chart only with an ageing to show";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryWindowAgeing,
    testing::Values(AgeingCase{"SlopeFalls", "100001", "Slope falls 1.8 % a year; at this rate it reaches 90 % about 2029-12", 4,
                               96.4, 99.0},
                    AgeingCase{"SlopeRises", "300003", "no fall to judge from", 2, 95.0, 96.5},
                    AgeingCase{"NotPh", "200002", "no ageing figure: needs two two-point pH calibrations", 0, 0, 0}),
    ByName());

// The certificate of a calibration in the history: the technician's and the
// lot's texts typed in its dialog, the file opened through the association.
class HistoryWindowCertificate : public CertificateSession {};

TEST_F(HistoryWindowCertificate, FromTheHistoryHoldsTheTypedTextsAndOpensThroughTheAssociation) {
    OpenHistory();
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:00:00", "Calibration");
    ASSERT_EQ(Ask(std::string("enabled ") + CertificateButton), "1");
    ASSERT_TRUE(Ok(std::string("postclick ") + CertificateButton));
    ASSERT_TRUE(Ok("dialog Certificate"));
    EXPECT_NE(Ask("text id:101"), "") << "the Windows user";
    EXPECT_EQ(Ask("enabled id:103"), "1") << "a two-point calibration's second lot";
    ASSERT_TRUE(Ok("settext id:101 Anna Müller <QA>"));
    ASSERT_TRUE(Ok("settext id:102 L-4711"));
    const std::string name = "VQ8 certificate 100001 2026-06-10.html";
    SaveAs("postclick id:1", "Save As", name);
    const std::optional<std::string> html = files.WaitFor(name);
    ASSERT_TRUE(html.has_value()) << files.Names();
    EXPECT_NE(html->find("Anna Müller &lt;QA&gt;"), std::string::npos);
    EXPECT_EQ(html->find("<QA>"), std::string::npos) << "typed texts are escaped";
    EXPECT_NE(html->find("L-4711"), std::string::npos);
    const std::optional<std::string> opened = files.WaitFor("opened.txt");
    ASSERT_TRUE(opened.has_value()) << "the recorder was not started";
    EXPECT_NE(opened->find(files.WinePath(name)), std::string::npos) << *opened;
    EXPECT_EQ(PrefixProcessesText().find("winebrowser"), std::string::npos);
}

// The certificate in the customer's language, whatever the interface
// speaks: the dialog offers each language by its own name, the
// interface's (English here) chosen at first.
TEST_F(HistoryWindowCertificate, InTheLanguageChosenInItsDialog) {
    const ShownTexts german("de");
    ASSERT_TRUE(german.Ready());
    ASSERT_NE(german("Date and time"), "Date and time");
    OpenHistory();
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:00:00", "Calibration");
    ASSERT_TRUE(Ok(std::string("postclick ") + CertificateButton));
    ASSERT_TRUE(Ok("dialog Certificate"));
    const std::string languages = "id:" + std::to_string(CertificateLanguageItem);
    EXPECT_EQ(Ask("items " + languages),
              "Deutsch|English|Espa\xC3\xB1ol|Fran\xC3\xA7" "ais|"
              "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x88\xE7\xAE\x80\xE4\xBD\x93\xEF\xBC\x89");
    EXPECT_EQ(Ask("selection " + languages), "1 English");
    ASSERT_EQ(driver->Command("select " + languages + " Deutsch").rfind("ok", 0), 0u);
    const std::string name = "VQ8 certificate 100001 2026-06-10.html";
    SaveAs("postclick id:1", "Save As", name);
    const std::optional<std::string> html = files.WaitFor(name);
    ASSERT_TRUE(html.has_value()) << files.Names();
    EXPECT_NE(html->find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(html->find(german("Date and time")), std::string::npos);
    EXPECT_EQ(html->find("Date and time"), std::string::npos) << "no English heading";
}

// File > Calibration certificate... and the button beside the Calibration
// field are the last calibration of the session: greyed before it, then its
// dialog, the second lot disabled for one point.
class HistoryWindowMenuCertificate : public CalibrationSession {};

TEST_F(HistoryWindowMenuCertificate, IsTheLastCalibrationOfTheSession) {
    ASSERT_TRUE(device.SetValue("probe", "1"));  // Redox: one point
    ASSERT_TRUE(device.SetValue("voltage", "231.5"));
    Connect();
    EXPECT_EQ(Ask("menustate 213"), "greyed");
    EXPECT_EQ(Ask(std::string("enabled ") + MainField::CertificateButton), "0");
    CalibrateRedox("225");
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask("menustate 213"), "enabled");
    EXPECT_EQ(Ask(std::string("enabled ") + MainField::CertificateButton), "1");
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CertificateButton));
    ASSERT_TRUE(Ok("dialog Certificate"));
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Certificate"));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 213"));
    ASSERT_TRUE(Ok("dialog Certificate"));
    EXPECT_NE(Ask("text id:101"), "") << "the Windows user";
    EXPECT_EQ(Ask("enabled id:102"), "1");
    EXPECT_EQ(Ask("enabled id:103"), "0") << "a single-point calibration has no second standard";
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Certificate"));
}

// A file that is no history: the line says so and why, the lists are empty.
class HistoryWindowUnusable : public HistoryWindowTest {
protected:
    void PrepareHistory() override { files.Write(HistoryFile, "these are notes, not a database\n"); }
};

TEST_F(HistoryWindowUnusable, SaysSoAndShowsNothing) {
    // The tool tells it once at the start.
    ASSERT_TRUE(Ok("box Service history"));
    ASSERT_TRUE(Ok("dismiss"));
    OpenHistory();
    const std::string line = Ask(std::string("text ") + StatusLine);
    EXPECT_EQ(line.rfind("The history " + files.WinePath(HistoryFile) + " cannot be used: ", 0), 0u) << line;
    EXPECT_EQ(Count(Transmitters), 0);
    EXPECT_EQ(Count(Events), 0);
    EXPECT_EQ(Ask(std::string("enabled ") + ExportButton), "0");
    EXPECT_EQ(files.Read(HistoryFile), std::optional<std::string>("these are notes, not a database\n"));
}

}  // namespace
