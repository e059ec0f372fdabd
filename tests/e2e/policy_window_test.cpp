// The window parts of the plant's calibration rules end to end, on a
// history file the test writes before the tool starts and reads back while
// it runs: File > Calibration policy... (a refusal per field that keeps
// nothing, a change kept with its audit row, the logo, Reset to defaults),
// the main window's due state of an overdue transmitter as the probe
// dialog and a change of the policy move it, a failing calibration asked
// about before it is written and its history row, and the history window's
// Due column, its filter, the policy's changes among the events and a
// certificate found by its number.
#include "tests/e2e/calibration_session.h"
#include "tests/e2e/history_session.h"
#include "core/calibration_due.h"
#include "core/certificate_number.h"
#include "history/policy_history.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace history_session;
using namespace std::chrono_literals;

constexpr const char* PolicyCaption = "Calibration policy";
constexpr unsigned long WsVisible = 0x10000000;
// The fields of the policy dialog (template 10), by PolicyRuleItem + 10 * type + column.
constexpr const char* PhInterval = "id:110";
constexpr const char* PhSlopeMin = "id:111";
constexpr const char* PhSlopeMax = "id:112";
constexpr const char* PhOffsetWithin = "id:114";
constexpr const char* RedoxInterval = "id:120";
constexpr const char* ChlorineInterval = "id:130";
constexpr const char* Tolerance = "id:151";
constexpr const char* Name = "id:152";
constexpr const char* Logo = "id:154";
constexpr const char* Browse = "id:155";
constexpr const char* Reason = "id:157";
constexpr const char* LastChange = "id:158";
constexpr const char* Reset = "id:159";

CalendarDay LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A change of the policy kept in `path` before the tool starts, by the QA lead.
void ChangeBeforeTheStart(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                          const char* utc = "2026-11-01T08:00:00Z") {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    CalibrationPolicy policy = CurrentPolicy(store).inForce.policy;
    ASSERT_FALSE(SetPolicyValues(policy, values).has_value());
    ASSERT_TRUE(ChangePolicy(store, policy, "SOP-12 rev. 3", {utc, 60, "qa-lead", "QA-PC", "", {}}).ok);
}

bool Shown(const std::string& style) {
    return (std::stoul(style, nullptr, 16) & WsVisible) != 0;
}

class PolicyWindowTest : public HistorySession {
protected:
    // File > Calibration policy..., the dialog current.
    void OpenPolicy() {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok("command " + std::to_string(CalibrationPolicyCommand)));
        ASSERT_TRUE(Ok(std::string("dialog ") + PolicyCaption));
    }
    // OK with the fields as they are; the dialog closes.
    void KeepWithReason(const std::string& reason) {
        ASSERT_TRUE(Ok(std::string("settext ") + Reason + " " + reason));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok(std::string("gone ") + PolicyCaption));
        ASSERT_TRUE(UseMainWindow());
    }
    // The audit trail as the file holds it now, newest first.
    std::vector<PolicyChangeEvent> Changes() {
        SqliteHistoryStore store;
        EXPECT_TRUE(store.OpenForReading(files.LinuxPath(HistoryFile)).ok);
        return store.PolicyChanges();
    }
    // Waits for the due state beside the Calibration field.
    testing::AssertionResult DueShows(const std::string& text) { return WaitForText(MainField::Due, text); }
    bool WarningShown() { return Shown(Ask(std::string("style ") + MainField::DueIcon)); }
};

struct Refusal {
    const char* field;
    const char* typed;
    const char* message;
};

// Each refusal names its field and keeps nothing; a change is kept as one
// row with who, when, before, after and why; the logo is taken from a file
// and a file that is no picture refused; Reset to defaults puts the tool's
// rules back and leaves the organisation; OK without a change asks nothing.
TEST_F(PolicyWindowTest, RefusesByFieldKeepsAChangeWithItsAuditRowAndResetsToDefaults) {
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask("menustate " + std::to_string(CalibrationPolicyCommand)), "enabled") << "no device needed";
    OpenPolicy();
    EXPECT_EQ(Text(LastChange), "Never changed: the tool's defaults apply.");
    EXPECT_EQ(Text(PhSlopeMin), "90.0");
    EXPECT_EQ(Text(PhSlopeMax), "105.0");
    EXPECT_EQ(Text(PhOffsetWithin), "25.0");
    EXPECT_EQ(Text(PhInterval), "") << "no interval: nothing is due";
    EXPECT_EQ(Text(Tolerance), "0.05");
    EXPECT_EQ(Text(Logo), "none");

    const Refusal refusals[] = {
        {PhSlopeMin, "abc", "pH slope min: \"abc\" is no number"},
        {RedoxInterval, "-5", "Redox interval (days): \"-5\" is negative: the interval is a number of days from 1 to 3650, or none"},
        {PhSlopeMin, "106", "pH slope min: the slope's low limit 106.0 is above its high limit 105.0"},
        {PhInterval, "180", "Reason for the change: give the reason (the procedure, its revision, a CAPA), as 21 CFR Part 11 "
                            "asks of a change to a tolerance."},
    };
    for (const Refusal& refusal : refusals) {
        const std::string before = Text(refusal.field);
        ASSERT_TRUE(Ok(std::string("settext ") + refusal.field + " " + refusal.typed));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok(std::string("box ") + PolicyCaption)) << refusal.typed;
        EXPECT_EQ(Ask("text id:65535"), std::string(refusal.message) + "\\n\\nNothing was changed.");
        ASSERT_TRUE(Ok("dismiss"));
        EXPECT_TRUE(WaitForAnswer("focus", std::string(refusal.field) == PhInterval ? Reason : refusal.field))
            << "the field to correct";
        ASSERT_TRUE(Ok(std::string("settext ") + refusal.field + " " + before));
    }
    EXPECT_TRUE(Changes().empty()) << "a refusal keeps nothing";

    // The logo: a file that is no picture is refused, a PNG taken.
    files.Write("notes.txt", "not a picture");
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(120, '\x07');
    files.Write("logo.png", png);
    for (const char* name : {"notes.txt", "logo.png"}) {
        ASSERT_TRUE(Ok(std::string("postclick ") + Browse));
        ASSERT_TRUE(Ok("dialog Logo"));
        ASSERT_TRUE(Ok("filename " + files.WinePath(name)));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("gone Logo"));
        // The dialog, which the main window owns, not a message box of the same title, which it owns.
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("owned ") + PolicyCaption));
        if (std::string(name) == "notes.txt") {
            ASSERT_TRUE(Ok(std::string("box ") + PolicyCaption));
            EXPECT_EQ(Ask("text id:65535"),
                      "Logo: " + files.WinePath(name) + ": the file is no PNG or JPEG picture. The logo stays as it was.");
            ASSERT_TRUE(Ok("dismiss"));
            EXPECT_EQ(Text(Logo), "none");
        }
    }
    EXPECT_EQ(Text(Logo), "PNG, 128 bytes");

    ASSERT_TRUE(Ok(std::string("settext ") + PhInterval + " 180"));
    ASSERT_TRUE(Ok(std::string("settext ") + PhSlopeMin + " 95"));
    ASSERT_TRUE(Ok(std::string("settext ") + PhSlopeMax + " 102,0"));
    ASSERT_TRUE(Ok(std::string("settext ") + Name + " Wasserwerk Nord"));
    KeepWithReason("SOP-12 rev. 3");
    std::vector<PolicyChangeEvent> changes = Changes();
    ASSERT_EQ(changes.size(), 1u);
    const PolicyChangeEvent& change = changes[0];
    EXPECT_EQ(change.reason, "SOP-12 rev. 3");
    EXPECT_FALSE(change.place.user.empty());
    EXPECT_FALSE(change.place.computer.empty());
    EXPECT_EQ(change.place.port, "");
    EXPECT_EQ(change.replaces, "") << "the first change";
    EXPECT_TRUE(change.before == DefaultPolicy());
    const ProbeRules& ph = change.after.probes[0];
    EXPECT_EQ(ph.intervalDays, 180);
    EXPECT_EQ(ph.slopeMin, 95.0);
    EXPECT_EQ(ph.slopeMax, 102.0);
    EXPECT_EQ(ph.offsetWithin, 25.0);
    EXPECT_EQ(change.after.organisation.name, "Wasserwerk Nord");
    EXPECT_EQ(change.after.organisation.logo, png);

    OpenPolicy();
    EXPECT_TRUE(std::regex_match(Text(LastChange),
                                 std::regex(R"(Last changed \d{4}-\d\d-\d\d \d\d:\d\d UTC by .+: SOP-12 rev\. 3)")))
        << Text(LastChange);
    EXPECT_EQ(Text(PhInterval), "180");
    EXPECT_EQ(Text(PhSlopeMax), "102.0");
    ASSERT_TRUE(Ok(std::string("click ") + Reset));
    EXPECT_EQ(Text(PhInterval), "");
    EXPECT_EQ(Text(PhSlopeMin), "90.0");
    EXPECT_EQ(Text(PhSlopeMax), "105.0");
    EXPECT_EQ(Text(Name), "Wasserwerk Nord") << "the organisation is no rule";
    EXPECT_EQ(Text(Logo), "PNG, 128 bytes");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok(std::string("gone ") + PolicyCaption));
    OpenPolicy();
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok(std::string("gone ") + PolicyCaption)) << "OK without a change asks for no reason";
    EXPECT_EQ(Changes().size(), 1u) << "neither Escape nor OK without a change keeps a row";
}

// pH every 30 days, Chlorine every 90.
class OverdueTest : public PolicyWindowTest {
protected:
    void PrepareHistory() override {
        WriteHistory(files.LinuxPath(HistoryFile));
        ChangeBeforeTheStart(files.LinuxPath(HistoryFile), {{"ph.interval-days", "30"}, {"chlorine.interval-days", "90"}});
    }
};

// Overdue in words and with the warning icon; the probe dialog's change of
// type writes the date 0 (never calibrated, still a warning by Chlorine's
// interval); a policy without Chlorine's interval: "no interval".
TEST_F(OverdueTest, TellsAnOverdueTransmitterWithTheWarningIconAndFollowsTheProbeAndThePolicy) {
    ASSERT_TRUE(device.SetValue("date", "2026-01-15"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Text(MainField::Due), "") << "nothing before a transmitter";
    EXPECT_FALSE(WarningShown());
    Connect();
    const CalibrationDue due = DueOf(0x20260115u, 30, LocalToday());
    ASSERT_EQ(due.state, DueState::Overdue);
    EXPECT_TRUE(DueShows(DueText(due)));
    EXPECT_TRUE(std::regex_match(Text(MainField::Due), std::regex(R"(overdue by \d+ days)"))) << Text(MainField::Due);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(Ask("cut 120"), "");

    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    ASSERT_TRUE(Ok("select id:101 Chlorine"));
    ASSERT_TRUE(Ok("click id:1"));
    ASSERT_TRUE(Ok("gone Probe"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(DueShows("due: never calibrated"));
    EXPECT_TRUE(WarningShown());

    OpenPolicy();
    EXPECT_EQ(Text(ChlorineInterval), "90");
    ASSERT_TRUE(Ok(std::string("settext ") + ChlorineInterval + " "));
    KeepWithReason("Chlorine on demand");
    EXPECT_TRUE(DueShows("no interval"));
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(Changes().size(), 2u);
}

// pH every 365 days; 300003 calibrated on 2026-12-01, 100001 last on 2025-01-15.
class DueColumnTest : public PolicyWindowTest {
protected:
    void PrepareHistory() override {
        const std::string path = files.LinuxPath(HistoryFile);
        WriteHistory(path);
        {
            SqliteHistoryStore store;
            ASSERT_TRUE(store.Open(path).ok);
            VisitEvent visit = Visit(300003, "2026-12-15T08:00:00Z", 60, 0, 0.0f);
            visit.calibrationDate = 0x20261201u;
            ASSERT_TRUE(store.AddVisit(visit).ok);
        }
        ChangeBeforeTheStart(path, {{"ph.interval-days", "365"}});
    }
    static constexpr std::size_t DueColumn = 7;
};

// The Due column by the policy, sorted by how due (the most overdue first),
// the serial-less visit never due and last; "Only due and overdue"; the
// policy's change among a transmitter's events; a certificate found by its
// number as typed, its transmitter shown again past the filter, and its
// dialog's check of an expiry date.
TEST_F(DueColumnTest, ListsSortsAndFiltersByDueWithThePolicysChangeAndFindsACertificate) {
    OpenHistory();
    const CalendarDay today = LocalToday();
    const std::string overdue = DueText(DueOf(0x20250115u, 365, today));
    const std::string dueIn = DueText(DueOf(0x20261201u, 365, today));
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"300003", "100001", "200002", ""}));
    EXPECT_EQ(Column(Transmitters, DueColumn), (std::vector<std::string>{dueIn, overdue, "no interval", ""}));
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " " + std::to_string(DueColumn)));
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"100001", "300003", "200002", ""}));
    ASSERT_TRUE(Ok(std::string("columnclick ") + Transmitters + " " + std::to_string(DueColumn)));
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"200002", "300003", "100001", ""}));

    ASSERT_TRUE(Ok(std::string("click ") + OnlyDue));
    EXPECT_EQ(Column(Transmitters, 0), (std::vector<std::string>{"100001"}));
    EXPECT_EQ(Ask(std::string("listselected ") + Transmitters), "0");
    int policyRow = -1;
    for (int row = 0, rows = Count(Events); row < rows; ++row) {
        if (Row(Events, row).at(1) == "Policy") policyRow = row;
    }
    ASSERT_GE(policyRow, 0) << "the policy's change among 100001's events";
    EXPECT_EQ(Row(Events, policyRow),
              (std::vector<std::string>{"2026-11-01 09:00:00", "Policy", "ph.interval-days none -> 365 (SOP-12 rev. 3)",
                                        "qa-lead", ""}));
    ASSERT_TRUE(Ok(std::string("listselect ") + Events + " " + std::to_string(policyRow)));
    EXPECT_NE(Text(Details).find("Reason: SOP-12 rev. 3"), std::string::npos) << Text(Details);

    std::string eventId;
    {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.OpenForReading(files.LinuxPath(HistoryFile)).ok);
        const std::vector<CalibrationEvent> calibrations = store.Calibrations(200002);
        ASSERT_EQ(calibrations.size(), 1u);
        eventId = calibrations[0].place.eventId;
    }
    const std::string number = CertificateNumber(eventId);
    std::string typed = number;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [search, result] : std::vector<std::pair<std::string, std::string>>{
             {"abc", "Not a certificate number: ten symbols such as 7Z3KQ-M41DX"},
             {"00000-00000", "No calibration in this history has the certificate 00000-00000."},
             {typed, "Found: transmitter 200002, calibrated 2026-03-01 09:30:00"}}) {
        ASSERT_TRUE(Ok(std::string("settext ") + CertificateSearch + " " + search));
        ASSERT_TRUE(Ok(std::string("click ") + FindCertificate));
        EXPECT_EQ(Text(SearchResult), result);
    }
    EXPECT_EQ(Ask(std::string("check ") + OnlyDue), "0") << "the filter hid 200002";
    const std::vector<std::string> serials = Column(Transmitters, 0);
    EXPECT_EQ(serials.at(static_cast<std::size_t>(std::stoi(Ask(std::string("listselected ") + Transmitters)))), "200002");
    EXPECT_NE(Text(Details).find("Certificate: " + number), std::string::npos) << Text(Details);
    EXPECT_EQ(Ask(std::string("enabled ") + CertificateButton), "1") << "the calibration selected";

    // Its certificate's dialog refuses an expiry date that is no day, naming the field.
    ASSERT_TRUE(Ok(std::string("postclick ") + CertificateButton));
    ASSERT_TRUE(Ok("dialog Certificate"));
    EXPECT_EQ(Ask("enabled id:" + std::to_string(CertificateExpiry2Item)), "0") << "one point";
    ASSERT_TRUE(Ok("settext id:" + std::to_string(CertificateExpiry1Item) + " 2027-02-30"));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("box Calibration certificate"));
    EXPECT_EQ(Ask("text id:65535"), "Expiry date, point 1: \"2027-02-30\" is no date such as 2027-01-31.");
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_TRUE(WaitForAnswer("focus", "id:" + std::to_string(CertificateExpiry1Item)));
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Certificate"));
}

// Redox offsets within 10 mV: a calibration at 200 mV against a 150 mV
// standard fails by 50 mV.
class FailingCalibrationTest : public CalibrationSession {
protected:
    std::string PrepareProgram() override {
        const std::string path = files.LinuxPath(HistoryFile);
        ChangeBeforeTheStart(path, {{"redox.offset-min", "-10"}, {"redox.offset-max", "10"}});
        SqliteHistoryStore store;
        EXPECT_TRUE(store.OpenForReading(path).ok);
        policyRow = CurrentPolicy(store).inForce.rowId;
        EXPECT_EQ(driver->Command("historyfile " + files.WinePath(HistoryFile)), "ok");
        return CalibrationSession::PrepareProgram();
    }
    void TearDown() override {
        if (driver != nullptr) {
            EXPECT_EQ(driver->Command("historyfile"), "ok");
        }
        CalibrationSession::TearDown();
    }
    // The calibration's writes since the dialog opened.
    std::size_t CalibrationWrites() const {
        std::size_t writes = 0;
        for (const DeviceRequest& request : RequestsFrom(opened)) {
            if (!request.data.empty() && (request.code == OffsetCode || request.code == SlopeCode || request.code == DateCode)) {
                ++writes;
            }
        }
        return writes;
    }
    // OK, and the question that a failing result asks first.
    void AskedOnOk() {
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("box Calibration"));
        EXPECT_EQ(Ask("text id:65535"),
                  "The result fails the plant's limits: offset 50.0 mV is above 10.0 mV. Write it to the transmitter all "
                  "the same?");
    }

    ExchangeFolder files;
    std::string policyRow;
};

TEST_F(FailingCalibrationTest, IsAskedAboutBeforeItIsWrittenAndKeptWithItsVerdictLimitsAndPolicy) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    ASSERT_TRUE(device.SetValue("voltage", "200"));
    Connect();
    TakeRedoxPoint("150");
    EXPECT_EQ(Text(CalibrationItem::Verdict), "Fails: offset 50.0 mV is above 10.0 mV");

    // No: nothing is written, the dialog stays.
    AskedOnOk();
    ASSERT_TRUE(Ok("postclick id:7"));
    for (int wait = 0; wait < 100 && Ask("count Calibration") != "1"; ++wait) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(Ask("count Calibration"), "1") << "the question gone, the dialog open";
    EXPECT_EQ(CalibrationWrites(), 0u);

    // Yes: written, and kept with its verdict.
    ASSERT_TRUE(Ok("dialog Calibration"));
    AskedOnOk();
    ASSERT_TRUE(Ok("postclick id:6"));
    ASSERT_TRUE(Ok("gone Calibration"));
    EXPECT_EQ(CalibrationWrites(), 3u) << "offset, slope and date";
    SqliteHistoryStore store;
    ASSERT_TRUE(store.OpenForReading(files.LinuxPath(HistoryFile)).ok);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(100001);
    ASSERT_EQ(calibrations.size(), 1u);
    const CalibrationRecord& record = calibrations[0].record;
    EXPECT_TRUE(record.policyJudged);
    EXPECT_EQ(record.policyRow, policyRow);
    EXPECT_FALSE(policyRow.empty());
    EXPECT_EQ(record.rules.offsetMin, -10.0);
    EXPECT_EQ(record.rules.offsetMax, 10.0);
    EXPECT_FALSE(record.leftPasses);
    EXPECT_EQ(record.leftVerdict, "Fails: offset 50.0 mV is above 10.0 mV");
    EXPECT_TRUE(record.foundJudged) << "as found was read when the dialog opened";
    EXPECT_TRUE(record.foundPasses) << record.foundVerdict;
}

}  // namespace
