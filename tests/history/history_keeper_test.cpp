// The front ends' way to the history: the faults of a file told once per
// start with the file named and left as it was, the events of one action
// in one commit, and the events a connect and a write make.
#include "history/history_keeper.h"
#include "history/history_recording.h"
#include "history/history_schema.h"
#include "tests/support/param_name.h"
#include "tests/support/wal_commits.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

EventPlace Place() {
    return {"2026-12-21T09:31:05Z", 60, "tech1", "LAPTOP-7", "COM5", {}};
}

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Keeper : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8-keeper-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// A file that cannot take events, made by `make` in the folder; the message
// names the file and says what the tool does.
struct FaultCase {
    const char* name;
    void (*make)(const fs::path& folder);
    const char* file;     // the history file, under the folder
    const char* problem;  // part of the message
    bool shown;           // the store opens for reading
};

void WriteRandomBytes(const fs::path& folder) {
    std::ofstream(folder / "history.sqlite", std::ios::binary) << std::string("\x13\x37 not a database at all", 25);
}

void WriteNewerSchema(const fs::path& folder) {
    sqlite3* raw = nullptr;
    sqlite3_open((folder / "history.sqlite").string().c_str(), &raw);
    const std::string sql = "CREATE TABLE later(x); PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1);
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

void BlockTheFolder(const fs::path& folder) {
    // A file where the history's folder would go.
    std::ofstream(folder / "taken") << "a file";
}

class KeeperFaults : public Keeper, public testing::WithParamInterface<FaultCase> {};

TEST_P(KeeperFaults, AreToldOnceWithTheFileNamedAndLeaveItAsItWas) {
    const FaultCase& fault = GetParam();
    fault.make(folder);
    const fs::path file = folder / fault.file;
    const std::string before = fs::exists(file) ? Bytes(file) : std::string();
    HistoryKeeper keeper;
    keeper.Open(file.string());
    const std::optional<std::string> message = keeper.TakeMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(file.string()), std::string::npos) << *message;
    EXPECT_NE(message->find(fault.problem), std::string::npos) << *message;
    EXPECT_NE(message->find("works on"), std::string::npos) << *message;
    EXPECT_EQ(keeper.Store() != nullptr, fault.shown);
    EXPECT_FALSE(keeper.Writable());

    VisitEvent visit;
    visit.place = Place();
    keeper.Add(visit);
    {
        const HistoryAction action(keeper);
        keeper.Add(visit);
    }
    EXPECT_FALSE(keeper.TakeMessage().has_value()) << "one message per start";
    if (fs::exists(file)) {
        EXPECT_EQ(Bytes(file), before) << "the file stays as it was";
    }
    EXPECT_NE(keeper.StatusText().find(fault.shown ? "read only" : "cannot be used"), std::string::npos)
        << keeper.StatusText();
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeeperFaults,
    testing::Values(FaultCase{"RandomBytes", WriteRandomBytes, "history.sqlite", "not a history database", false},
                    FaultCase{"NewerSchema", WriteNewerSchema, "history.sqlite", "newer version", true},
                    FaultCase{"FolderNotMakeable", BlockTheFolder, "taken/history.sqlite", "cannot be made", false}),
    ByName());

TEST_F(Keeper, AFreshFileTakesEventsWithoutAMessage) {
    const fs::path file = folder / "new folder" / "history.sqlite";
    HistoryKeeper keeper;
    keeper.Open(file.string());
    EXPECT_FALSE(keeper.TakeMessage().has_value());
    ASSERT_TRUE(keeper.Writable());
    VisitEvent visit;
    visit.place = Place();
    visit.serialNumber = 4711;
    keeper.Add(visit);
    keeper.Add(WriteEventRecord{Place(), 4711, "offset", "1.25", "1.2", "1.25", true, "", "Write button"});
    ASSERT_NE(keeper.Store(), nullptr);
    EXPECT_EQ(keeper.Store()->Visits(4711).size(), 1u);
    EXPECT_EQ(keeper.Store()->Writes(4711).size(), 1u);
    EXPECT_EQ(keeper.StatusText(), "History: " + file.string());
    EXPECT_FALSE(keeper.TakeMessage().has_value());
}

TEST_F(Keeper, AFileChosenAfterAToldFaultIsToldAgain) {
    WriteRandomBytes(folder);
    HistoryKeeper keeper;
    keeper.Open((folder / "history.sqlite").string());
    ASSERT_TRUE(keeper.TakeMessage().has_value());
    std::ofstream(folder / "other.sqlite", std::ios::binary) << "no database either, but another file";
    keeper.OpenChosen((folder / "other.sqlite").string());
    const std::optional<std::string> message = keeper.TakeMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("other.sqlite"), std::string::npos) << *message;
    keeper.OpenChosen((folder / "good.sqlite").string());
    EXPECT_FALSE(keeper.TakeMessage().has_value());
    EXPECT_TRUE(keeper.Writable());
}

TEST_F(Keeper, AFullDiskIsToldOnceAndTheNextEventIsKeptAgain) {
    const fs::path file = folder / "history.sqlite";
    HistoryKeeper keeper;
    keeper.Open(file.string());
    ASSERT_TRUE(keeper.Writable());
    // The file system's limit on a file's size, as a full disk meets SQLite.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(fs::file_size(file) + 64 * 1024);
    setrlimit(RLIMIT_FSIZE, &limited);
    const WriteEventRecord large{Place(), 4711, "offset", std::string(40000, 'x'), "", "", false, "", "test"};
    keeper.Add(large);
    keeper.Add(large);
    setrlimit(RLIMIT_FSIZE, &before);
    const std::optional<std::string> message = keeper.TakeMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("could not be added"), std::string::npos) << *message;
    EXPECT_NE(message->find("what was done on the transmitter stands"), std::string::npos) << *message;
    EXPECT_NE(keeper.StatusText().find("not kept"), std::string::npos) << keeper.StatusText();
    keeper.Add(WriteEventRecord{Place(), 4711, "offset", "1.25", "1.2", "1.25", true, "", "Write button"});
    EXPECT_FALSE(keeper.TakeMessage().has_value()) << "one message per start";
    EXPECT_EQ(keeper.StatusText(), "History: " + file.string());
    ASSERT_NE(keeper.Store(), nullptr);
    EXPECT_EQ(keeper.Store()->Writes(4711).size(), 1u) << "nothing of the events that failed";
}

// A calibration's OK as the window keeps it: three writes, then the record.
void AddCalibrationAction(HistoryKeeper& keeper, const std::string& text = "") {
    for (const char* value : {"offset", "slope", "calibration date"}) {
        keeper.Add(WriteEventRecord{Place(), 4711, value, "1" + text, "0", "1", true, "", "calibration"});
    }
    CalibrationEvent calibration{Place(), {}};
    calibration.record.serialNumber = 4711;
    keeper.Add(calibration);
}

// The rows of event_log after each commit of the file since `mark`.
std::vector<std::optional<std::int64_t>> EventsAfterEachCommit(const fs::path& file, std::size_t mark) {
    return NumberAfterEachCommit(file, file.parent_path() / "state", "SELECT count(*) FROM event_log", mark);
}

TEST_F(Keeper, AnActionsEventsWaitForItsEndAndGoInOneCommit) {
    const fs::path file = folder / "history.sqlite";
    HistoryKeeper keeper;
    keeper.Open(file.string());
    ASSERT_TRUE(keeper.Writable());
    VisitEvent visit;
    visit.place = Place();
    visit.serialNumber = 4711;
    keeper.Add(visit);
    const std::size_t mark = WalCommittedEnd(file);
    SqliteHistoryStore reader;
    ASSERT_TRUE(reader.OpenForReading(file.string()).ok);
    {
        const HistoryAction action(keeper);
        EXPECT_TRUE(keeper.InAction());
        AddCalibrationAction(keeper);
        {
            // A part of the action that is an action of its own elsewhere.
            const HistoryAction inner(keeper);
            keeper.Add(WriteEventRecord{Place(), 4711, "damping", "3", "0", "3", true, "", "calibration"});
        }
        EXPECT_TRUE(reader.Writes(4711).empty()) << "nothing in the file before the action's end";
        EXPECT_TRUE(EventsAfterEachCommit(file, mark).empty());
    }
    EXPECT_FALSE(keeper.InAction());
    EXPECT_EQ(EventsAfterEachCommit(file, mark), (std::vector<std::optional<std::int64_t>>{6}))
        << "the five in one commit";
    EXPECT_EQ(reader.Writes(4711).size(), 4u);
    EXPECT_EQ(reader.Calibrations(4711).size(), 1u);
    EXPECT_FALSE(keeper.TakeMessage().has_value());
    EXPECT_EQ(keeper.StatusText(), "History: " + file.string());
    keeper.EndAction();
    keeper.Add(visit);
    EXPECT_EQ(EventsAfterEachCommit(file, mark), (std::vector<std::optional<std::int64_t>>{6, 7}))
        << "an end without a beginning changes nothing: the next event is its own commit";
}

TEST_F(Keeper, AFailedActionIsToldOnceKeepsNoneOfItsEventsAndTheNextIsKeptWhole) {
    const fs::path file = folder / "history.sqlite";
    HistoryKeeper keeper;
    keeper.Open(file.string());
    ASSERT_TRUE(keeper.Writable());
    const std::size_t mark = WalCommittedEnd(file);
    // The file system's limit on a file's size, as a full disk meets SQLite.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(std::max(fs::file_size(file), fs::file_size(file.string() + "-wal")) + 8 * 1024);
    setrlimit(RLIMIT_FSIZE, &limited);
    for (int action = 0; action < 2; ++action) {
        const HistoryAction failing(keeper);
        AddCalibrationAction(keeper, std::string(20000, '0'));
    }
    setrlimit(RLIMIT_FSIZE, &before);
    const std::optional<std::string> message = keeper.TakeMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("could not be added"), std::string::npos) << *message;
    EXPECT_NE(message->find("what was done on the transmitter stands"), std::string::npos) << *message;
    EXPECT_NE(keeper.StatusText().find("not kept"), std::string::npos) << keeper.StatusText();
    ASSERT_NE(keeper.Store(), nullptr);
    EXPECT_TRUE(keeper.Store()->Writes(4711).empty()) << "none of the failed actions' events";
    EXPECT_TRUE(keeper.Store()->Calibrations(4711).empty());
    EXPECT_TRUE(EventsAfterEachCommit(file, mark).empty());
    {
        const HistoryAction action(keeper);
        AddCalibrationAction(keeper);
    }
    EXPECT_FALSE(keeper.TakeMessage().has_value()) << "one message per start";
    EXPECT_EQ(keeper.StatusText(), "History: " + file.string());
    EXPECT_EQ(keeper.Store()->Writes(4711).size(), 3u);
    EXPECT_EQ(EventsAfterEachCommit(file, mark), (std::vector<std::optional<std::int64_t>>{4}));
}

TEST_F(Keeper, AFileLockedPastTheTimeOutIsToldAndTheEventIsNotKept) {
    const fs::path file = folder / "history.sqlite";
    HistoryKeeper keeper;
    keeper.Open(file.string());
    ASSERT_TRUE(keeper.Writable());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    VisitEvent visit;
    visit.place = Place();
    visit.serialNumber = 4711;
    keeper.Add(visit);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::optional<std::string> message = keeper.TakeMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("another program holds the file locked"), std::string::npos) << *message;
    EXPECT_TRUE(keeper.Store()->Visits(4711).empty());
}

TEST_F(Keeper, NoFolderForTheHistoryIsToldAndKeepsNothing) {
    HistoryKeeper keeper;
    keeper.Open("");
    ASSERT_TRUE(keeper.TakeMessage().has_value());
    EXPECT_EQ(keeper.Store(), nullptr);
    EXPECT_EQ(keeper.StatusText(), "History: off");
}

TEST(HistoryRecording, AVisitKeepsWhatWasReadAndNothingOfWhatWasNot) {
    DeviceConfiguration device{"VQ8", 0x0103, 100001, 2, 0, 0x20240315, 5, 0.5f, -59.16f, 0.0f, 0.0f, 14.0f};
    const std::vector<ValueReadFailure> failed{{ConfigurationValue::SerialNumber, {}}, {ConfigurationValue::Slope, {}}};
    const VisitEvent visit = VisitOf(Place(), device, failed);
    EXPECT_EQ(visit.identity, std::optional<std::string>("VQ8"));
    EXPECT_EQ(visit.firmware, std::optional<std::uint16_t>(0x0103));
    EXPECT_FALSE(visit.serialNumber.has_value()) << "kept apart, never merged under serial number 0";
    EXPECT_FALSE(visit.slope.has_value());
    EXPECT_EQ(visit.outputType, std::optional<std::uint8_t>(2));
    EXPECT_EQ(visit.max, std::optional<float>(14.0f));
    EXPECT_EQ(visit.place.port, "COM5");
}

struct WriteCase {
    const char* name;
    WritableValue value;
    DeviceConfiguration wanted;
    bool confirmed;
    std::optional<WriteFailure> failure;
    const char* valueName;
    const char* asked;
    const char* echo;
    const char* failureText;
};

class HistoryWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(HistoryWrites, KeepTheValueAskedTheOneBeforeAndTheEchoOrTheFailure) {
    const WriteCase& row = GetParam();
    const WriteFacts facts{row.value, &row.wanted, "before", row.confirmed, &row.wanted, row.failure};
    const WriteEventRecord write = WriteOf(Place(), 100001, facts, WriteSource::LoadConfiguration);
    EXPECT_EQ(write.value, row.valueName);
    EXPECT_EQ(write.asked, row.asked);
    EXPECT_EQ(write.before, "before");
    EXPECT_EQ(write.echo, row.echo);
    EXPECT_EQ(write.confirmed, row.confirmed);
    EXPECT_EQ(write.failure, row.failureText);
    EXPECT_EQ(write.startedBy, "Load configuration");
    EXPECT_EQ(write.serialNumber, std::optional<std::int32_t>(100001));
}

DeviceConfiguration With(void (*set)(DeviceConfiguration&)) {
    DeviceConfiguration device;
    set(device);
    return device;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HistoryWrites,
    testing::Values(
        WriteCase{"Offset", WritableValue::Offset, WithReal(WritableValue::Offset, 1.25f), true, {}, "offset", "1.25",
                  "1.25", ""},
        WriteCase{"ProbeType", WritableValue::ProbeType, With([](DeviceConfiguration& d) { d.probeType = 1; }), true,
                  {}, "probe type", "Redox", "Redox", ""},
        WriteCase{"DateRefused", WritableValue::CalibrationDate,
                  With([](DeviceConfiguration& d) { d.calibrationDate = 0x20261221; }), false, WriteFailure::Refused,
                  "calibration date", "2026-12-21", "", "the transmitter refused it (NAK)"},
        WriteCase{"DampingUnanswered", WritableValue::Damping, With([](DeviceConfiguration& d) { d.damping = 30; }),
                  false, WriteFailure::NoAnswer, "damping", "30", "", "the transmitter did not answer"},
        WriteCase{"MaxNotConfirmedWithoutReason", WritableValue::Max, WithReal(WritableValue::Max, 16777217.0f), false,
                  {}, "max", "16777216", "", "the transmitter did not confirm it"}),
    ByName());

}  // namespace
