// The service history end to end: the real program under Wine keeps a visit
// at a connect and an event at each write it makes, in the history file
// chosen for the user, read back here after the tool has ended, the events
// of one action (a calibration's OK, a Load configuration, a probe change)
// in one commit; files it cannot use are told once and left as they were,
// and the device work goes on.
#include "tests/e2e/calibration_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/support/param_name.h"
#include "core/configuration_file.h"
#include "history/history_schema.h"
#include "history/sqlite_history_store.h"
#include "tests/support/wal_commits.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* HistoryFile = "history.sqlite";
constexpr const char* HistoryCaption = "Service history";
constexpr std::int32_t SimulatorSerial = 100001;

class ServiceHistoryTest : public CalibrationSession {
protected:
    ExchangeFolder files;

    // The tool starts on a history file of this case's folder; a case may
    // put a file there first.
    std::string PrepareProgram() override {
        PrepareFile();
        EXPECT_EQ(driver->Command("historyfile " + files.WinePath(HistoryFile)), "ok");
        return CalibrationSession::PrepareProgram();
    }
    virtual void PrepareFile() {}

    void TearDown() override {
        driver->Command("historyfile");
        CalibrationSession::TearDown();
    }

    // Ends the tool, so that the file is read as the tool left it.
    void EndTool() {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok("close"));
        ASSERT_TRUE(tool->Wait(10s).has_value()) << "the tool ended";
    }

    // How far the history file's log holds commits now: a mark for CommittedEvents.
    std::size_t CommitMark() { return WalCommittedEnd(files.LinuxPath(HistoryFile)); }
    // The rows of event_log after each commit since `mark`, read from the
    // file and its log as they lie while the tool runs or after it was killed
    // (a clean end folds the log into the file): every state a crash could
    // have left.
    std::vector<std::int64_t> CommittedEvents(std::size_t mark) {
        std::vector<std::int64_t> events;
        for (const std::optional<std::int64_t>& count :
             NumberAfterEachCommit(files.LinuxPath(HistoryFile), files.LinuxPath("state"),
                                   "SELECT count(*) FROM event_log", mark)) {
            events.push_back(count.value_or(-1));
        }
        return events;
    }

    // The history as the tool left it; the test opens it after the tool ended.
    SqliteHistoryStore& History() {
        const HistoryResult result = kept.Open(files.LinuxPath(HistoryFile));
        EXPECT_TRUE(result.ok) << result.problem;
        return kept;
    }
    SqliteHistoryStore kept;

    // The text of the message box `caption` over the main window; it is dismissed.
    std::string MessageText(const char* caption) {
        if (!UseMainWindow() || !Ok(std::string("box ") + caption)) return "<no message box " + std::string(caption) + ">";
        std::string text = Ask("text id:65535");
        EXPECT_TRUE(Ok("dismiss"));
        return text;
    }

    // Types `value` into the field and presses its Write button.
    void WriteField(const char* field, const char* button, const std::string& value) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("settext ") + field + " " + value));
        ASSERT_TRUE(Ok(std::string("click ") + button));
    }
};

// What a write event holds, as the history gives it back.
struct KeptWrite {
    std::string value, asked, before, echo;
    bool confirmed{};
    std::string startedBy;
    bool operator==(const KeptWrite& other) const {
        return value == other.value && asked == other.asked && before == other.before && echo == other.echo &&
               confirmed == other.confirmed && startedBy == other.startedBy;
    }
};

std::ostream& operator<<(std::ostream& out, const KeptWrite& write) {
    return out << "{" << write.value << " asked " << write.asked << " before " << write.before << " echo " << write.echo
               << (write.confirmed ? " confirmed" : " not confirmed") << " by " << write.startedBy << "}";
}

// The writes, oldest first.
std::vector<KeptWrite> WritesOf(SqliteHistoryStore& store) {
    std::vector<KeptWrite> kept;
    for (const WriteEventRecord& write : store.Writes(SimulatorSerial)) {
        kept.push_back({write.value, write.asked, write.before, write.echo, write.confirmed, write.startedBy});
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

TEST_F(ServiceHistoryTest, AConnectKeepsOneVisitWithTheValuesAsRead) {
    ASSERT_TRUE(device.SetValue("damping", "4"));
    ASSERT_TRUE(device.SetValue("offset", "0.5"));
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Offset, "0.500"));
    EXPECT_EQ(Ask("title"), Title) << "on a file of the technician's choice";
    EXPECT_TRUE(WaitForStatus(3, "History: history\\.sqlite")) << "the history part names the file";
    EXPECT_EQ(StatusTip(3), "History: " + files.WinePath(HistoryFile)) << "its tooltip the whole path";
    EndTool();
    SqliteHistoryStore& store = History();
    const std::vector<TransmitterSummary> transmitters = store.Transmitters();
    ASSERT_EQ(transmitters.size(), 1u);
    EXPECT_EQ(transmitters[0].serialNumber, std::optional<std::int32_t>(SimulatorSerial));
    const std::vector<VisitEvent> visits = store.Visits(SimulatorSerial);
    ASSERT_EQ(visits.size(), 1u);
    const VisitEvent& visit = visits[0];
    EXPECT_EQ(visit.identity, std::optional<std::string>("VQ8"));
    EXPECT_EQ(visit.firmware, std::optional<std::uint16_t>(0x0103));
    EXPECT_EQ(visit.damping, std::optional<std::uint8_t>(4));
    EXPECT_EQ(visit.offset, std::optional<float>(0.5f));
    EXPECT_EQ(visit.max, std::optional<float>(14.0f));
    EXPECT_EQ(visit.place.port, Port);
    EXPECT_FALSE(visit.place.user.empty());
    EXPECT_FALSE(visit.place.computer.empty());
    EXPECT_EQ(visit.place.utcTime.size(), 20u) << visit.place.utcTime;
    EXPECT_TRUE(store.Writes(SimulatorSerial).empty()) << "polls and reads are no events";
}

TEST_F(ServiceHistoryTest, WritesKeepTheValueBeforeAndTheEchoOrWhyNot) {
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Offset, "0.000"));
    WriteField(MainField::Offset, MainField::WriteOffset, "1.25");
    ASSERT_TRUE(WaitForText(MainField::Offset, "1.250"));
    Fault("nak@maxx1");
    ASSERT_TRUE(Ok(std::string("settext ") + MainField::Max + " 20"));
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::WriteMax));
    EXPECT_NE(MessageText("Write").find("Max was not written"), std::string::npos);
    device.ClearFaults();
    ASSERT_TRUE(Ok(std::string("select ") + MainField::DampingList + " 7"));
    EndTool();
    SqliteHistoryStore& store = History();
    EXPECT_EQ(WritesOf(store), (std::vector<KeptWrite>{{"offset", "1.25", "0", "1.25", true, "Write button"},
                                                        {"max", "20", "14", "", false, "Write button"},
                                                        {"damping", "7", "0", "7", true, "damping list"}}));
    EXPECT_EQ(store.Writes(SimulatorSerial)[1].failure, "the transmitter refused it (NAK)");
}

TEST_F(ServiceHistoryTest, LoadConfigurationKeepsEachValueItWrote) {
    ConfigurationFile file;
    file.toolVersion = "0.1.0";
    file.savedAt = "2026-12-20T10:00:00+01:00";
    file.device = {"VQ8", 0x0103, 100001, 0, 0, 0x20240315, 5, 0.0f, -58.5f, 0.0f, 0.0f, 14.0f};
    files.Write("other.json", ConfigurationJson(file));
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Slope, "-59.160"));
    ASSERT_TRUE(Ok("command 202"));
    ASSERT_TRUE(Ok("dialog Open"));
    ASSERT_TRUE(Ok("filename " + files.WinePath("other.json")));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Open"));
    ASSERT_TRUE(Ok("dialog Load configuration"));
    const std::size_t mark = CommitMark();
    ASSERT_TRUE(Ok("postclick id:1"));
    EXPECT_EQ(MessageText("Load configuration"), "Written to the transmitter: Damping and Slope.");
    EXPECT_EQ(CommittedEvents(mark), std::vector<std::int64_t>{3}) << "the visit, then both writes in one commit";
    EndTool();
    SqliteHistoryStore& store = History();
    EXPECT_EQ(WritesOf(store), (std::vector<KeptWrite>{{"damping", "5", "0", "5", true, "Load configuration"},
                                                        {"slope", "-58.5", "-59.16", "-58.5", true, "Load configuration"}}));
}

// The OK's three writes and record in one commit, before the dialog closes:
// a kill right after it finds all four, and no state of the file on the way
// holds some of them.
TEST_F(ServiceHistoryTest, ACalibrationKeepsItsRecordAndItsWritesInOneCommit) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    ASSERT_TRUE(device.SetValue("damping", "3"));
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Probe, "Redox"));
    TakeRedoxPoint("250");
    const std::size_t mark = CommitMark();
    ASSERT_GT(mark, 0u) << "the visit and the damping held are in the log";
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Calibration"));
    // Then the damping set back, an event of its own.
    std::vector<std::int64_t> events = CommittedEvents(mark);
    for (int wait = 0; wait < 200 && events.size() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        events = CommittedEvents(mark);
    }
    EXPECT_EQ(events, (std::vector<std::int64_t>{6, 7}));
    tool->Kill();
    SqliteHistoryStore& store = History();
    const std::vector<WaitingEvent> logged = store.WaitingEvents(10);
    std::vector<std::string> kinds;
    for (const WaitingEvent& event : logged) kinds.push_back(event.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"visit", "write", "write", "write", "write", "calibration", "write"}));
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(SimulatorSerial);
    ASSERT_EQ(calibrations.size(), 1u);
    const CalibrationRecord& record = calibrations[0].record;
    EXPECT_EQ(record.serialNumber, SimulatorSerial);
    EXPECT_EQ(record.probeType, 1);
    EXPECT_TRUE(record.singlePoint);
    EXPECT_EQ(record.points[0].normal, 250.0f);
    EXPECT_TRUE(record.points[0].judged) << "the assistant's figures are kept";
    EXPECT_TRUE(record.offsetLeft && record.slopeLeft && record.dateLeft);
    const std::vector<KeptWrite> writes = WritesOf(store);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0], (KeptWrite{"damping", "0", "3", "0", true, "calibration (damping held at 0)"}));
    EXPECT_EQ(writes[1].value, "offset");
    EXPECT_EQ(writes[1].startedBy, "calibration");
    EXPECT_EQ(writes[1].echo, writes[1].asked);
    EXPECT_EQ(writes[2].value, "slope");
    EXPECT_EQ(writes[3].value, "calibration date");
    EXPECT_EQ(writes[3].before, "2024-03-15");
    EXPECT_EQ(writes[4], (KeptWrite{"damping", "3", "0", "3", true, "calibration's end (damping set back)"}));
}

TEST_F(ServiceHistoryTest, TheProbeDialogKeepsTheTypeAndItsDefaults) {
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Probe, "pH"));
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    ASSERT_TRUE(Ok("select id:101 Redox"));
    const std::size_t mark = CommitMark();
    ASSERT_TRUE(Ok("click id:1"));
    ASSERT_TRUE(Ok("gone Probe"));
    EXPECT_EQ(CommittedEvents(mark), std::vector<std::int64_t>{7}) << "the visit, then the six writes in one commit";
    EndTool();
    SqliteHistoryStore& store = History();
    const std::vector<KeptWrite> writes = WritesOf(store);
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[0], (KeptWrite{"probe type", "Redox", "pH", "Redox", true, "probe dialog"}));
    EXPECT_EQ(writes[5], (KeptWrite{"calibration date", "0000-00-00", "2024-03-15", "0000-00-00", true, "probe dialog"}));
}

// A file the tool cannot add to: made before the tool starts, told once at
// the start with the file named, and left as it was while the device work goes on.
struct UnusableFile {
    const char* name;
    std::string (*content)();
    const char* told;
    // The history part's text, whole and short (the part shows one of them),
    // and its tooltip's text before the file's path.
    std::vector<std::string> forms;
    const char* tipBeforePath;
    const char* tipAfterPath;
};

void PrintTo(const UnusableFile& row, std::ostream* os) { *os << row.name; }

std::string RandomBytes() {
    return "\x8f\x01 this is not an SQLite file \xff\xfe";
}

class UnusableHistoryTest : public ServiceHistoryTest, public testing::WithParamInterface<UnusableFile> {
protected:
    void PrepareFile() override {
        if (GetParam().content != nullptr) {
            files.Write(HistoryFile, GetParam().content());
        } else {
            // A newer tool's file.
            sqlite3* raw = nullptr;
            sqlite3_open(files.LinuxPath(HistoryFile).c_str(), &raw);
            const std::string sql = "CREATE TABLE later(x); PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1);
            sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        }
        before = *files.Read(HistoryFile);
    }
    std::string before;
};

TEST_P(UnusableHistoryTest, IsToldOnceAndLeftAsItWasWhileTheDeviceWorkGoesOn) {
    const std::string text = MessageText(HistoryCaption);
    EXPECT_NE(text.find(files.WinePath(HistoryFile)), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().told), std::string::npos) << text;
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask("title"), Title);
    const std::vector<std::string>& forms = GetParam().forms;
    const std::vector<std::string> parts = StatusParts();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_NE(std::find(forms.begin(), forms.end(), parts[3]), forms.end()) << parts[3];
    EXPECT_EQ(StatusTip(3), GetParam().tipBeforePath + files.WinePath(HistoryFile) + GetParam().tipAfterPath);
    Connect();
    ASSERT_TRUE(WaitForText(MainField::Offset, "0.000"));
    WriteField(MainField::Offset, MainField::WriteOffset, "1.25");
    ASSERT_TRUE(WaitForText(MainField::Offset, "1.250"));
    EXPECT_EQ(device.Model().Values().offset, 1.25f);
    EXPECT_EQ(Ask(std::string("count ") + HistoryCaption), "0") << "told once";
    EndTool();
    EXPECT_EQ(*files.Read(HistoryFile), before) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableHistoryTest,
                         testing::Values(UnusableFile{"RandomBytes", RandomBytes, "not a history database",
                                                      {"History: off (history.sqlite cannot be used)", "History: off"},
                                                      "History: off (", " cannot be used)"},
                                         UnusableFile{"NewerSchema", nullptr, "newer version",
                                                      {"History: history.sqlite (read only)", "History: read only"},
                                                      "History: ", " (read only)"}),
                         ByName());

}  // namespace
