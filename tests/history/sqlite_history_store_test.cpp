// The history's SQLite file against real SQLite: its schema, every kind of
// event written and read back, append-only, two tools on one file, the
// events of one action in one commit, and the files it must leave as they
// are.
#include "history/event_id.h"
#include "history/history_schema.h"
#include "history/sqlite_history_store.h"
#include "tests/support/param_name.h"
#include "tests/support/wal_commits.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and the name of a history file that does not exist
// yet. The file comes into being when a store opens path or Exec runs a statement on it. Bytes and
// Exec go round the store, so a test can check what the store did, or prepare a file the store
// itself would not make.
class HistoryFile : public testing::Test {
protected:
    void SetUp() override {
        // The running test's name keeps the folders apart. A parameterized test's name has a slash
        // before its parameter, so its folder lies one level deeper, and create_directories below
        // makes both levels.
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8-history-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and its old history file would upset the
        // counts the tests expect.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "history.sqlite").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Sets no event id, so the store has to give one. The 60 is the local offset from UTC in
    // minutes, while time itself is UTC.
    static EventPlace Place(const char* time) { return {time, 60, "tech1", "LAPTOP-7", "COM5", {}}; }

    // Fills every reading with a value, so that a test can reset a single one and see that just
    // this one comes back empty. A serial of nullopt stands for a transmitter that has none.
    static VisitEvent Visit(std::optional<std::int32_t> serial, const char* time) {
        VisitEvent visit;
        visit.place = Place(time);
        visit.serialNumber = serial;
        visit.identity = "VQ8";
        visit.firmware = 0x0103;
        visit.outputType = 0;
        visit.probeType = 0;
        visit.calibrationDate = 0x20240315;
        visit.damping = 5;
        visit.offset = 1.5f;
        visit.slope = -59.16f;
        visit.depth = 0.0f;
        visit.min = 0.0f;
        visit.max = 14.0f;
        return visit;
    }

    // Reads the main file alone, not the -wal beside it. Commits that are still only in the log do
    // not show here, so a test that looks for unwanted writes closes the store first: the last
    // connection to close moves the log into the main file. A missing file gives an empty string.
    std::string Bytes() const {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A statement on the file through a connection of its own.
    int Exec(const std::string& sql) const {
        // sqlite3_open creates the file when there is none, and some tests rely on that to build a
        // file without the store. sqlite3_exec runs several statements in turn and stops at the
        // first that fails, whose code is returned. The connection is closed in either case, so no
        // lock outlives the call.
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        const int code = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return code;
    }

    fs::path folder;
    std::string path;
};

TEST_F(HistoryFile, AFreshFileGetsTheSchemaInWalModeAtTheCurrentVersion) {
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    ASSERT_TRUE(opened.ok) << opened.problem;
    EXPECT_TRUE(store.Writable());
    EXPECT_EQ(store.FileVersion(), HistorySchemaVersion);
    // The journal mode is asked for through a second connection after the store has gone, because
    // WAL is a property kept in the file itself and not just a setting of the store's connection.
    store.Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement must be finalized before the close, since sqlite3_close refuses while one is
    // still open. The column's text also dies here, so it is compared first.
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    // Opened again, nothing to migrate.
    ASSERT_TRUE(store.Open(path).ok);
    EXPECT_EQ(store.FileVersion(), HistorySchemaVersion);
}

TEST_F(HistoryFile, EveryKindOfEventIsReadBackAsItWasWritten) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    // The later of the two visits lacks its slope. It must come back as an empty optional and not
    // as 0, which would look like a reading.
    VisitEvent unread = Visit(100001, "2026-12-21T10:00:00Z");
    unread.slope.reset();
    ASSERT_TRUE(store.AddVisit(unread).ok);
    ASSERT_TRUE(store.AddWrite({Place("2026-12-21T10:01:00Z"), 100001, "offset", "2.5", "1.5", "2.5", true, "", "Write button"}).ok);
    ASSERT_TRUE(store.AddWrite({Place("2026-12-21T10:02:00Z"), 100001, "slope", "-58", "-59.16", "", false,
                                "the set slope request: NAK", "Load configuration"}).ok);
    CalibrationEvent calibration;
    // The event's time is UTC and the record's is local with its offset: 11:05 at +01:00 is the
    // same moment as 10:05 UTC. The transmitter's summary further down must show the UTC one.
    calibration.place = Place("2026-12-21T10:05:00Z");
    // A calibration has its serial number in the record, not beside the place as a write has.
    // Calibrations(100001) finds the event by it.
    calibration.record.serialNumber = 100001;
    calibration.record.time = "2026-12-21T11:05:00+01:00";
    calibration.record.identity = "VQ8";
    calibration.record.points[0] = {true, 7.0f, 12.345f, true, 0.12, 0.05, true, ""};
    // The second point carries a hint and the first an empty one, so mixing up the points would
    // show when they are read back.
    calibration.record.points[1] = {true, 4.01f, 185.5f, true, 0.4, 0.07, false, "Fits pH 10.01, not 4.01: check the buffer"};
    calibration.record.offsetLeft = calibration.record.slopeLeft = true;
    calibration.record.leftOffset = 12.3f;
    calibration.record.leftSlope = -57.9f;
    calibration.record.graded = true;
    calibration.record.slopePercent = 97.87;
    calibration.record.quality = "good";
    ASSERT_TRUE(store.AddCalibration(calibration).ok);
    // This visit is the newest of all, which is why the transmitter without a serial number heads
    // the list of transmitters below.
    ASSERT_TRUE(store.AddVisit(Visit(std::nullopt, "2026-12-21T11:00:00Z")).ok);

    const std::vector<VisitEvent> visits = store.Visits(100001);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].place.utcTime, "2026-12-21T10:00:00Z");  // newest first
    EXPECT_FALSE(visits[0].slope.has_value());
    // An exact comparison of floats is right here: a float widened to SQLite's 8-byte REAL and
    // narrowed again is the same float.
    EXPECT_EQ(visits[1].slope, -59.16f);
    EXPECT_EQ(visits[1].place.user, "tech1");
    EXPECT_EQ(visits[1].place.utcOffsetMinutes, 60);
    EXPECT_EQ(visits[1].calibrationDate, 0x20240315u);
    const std::vector<WriteEventRecord> writes = store.Writes(100001);
    ASSERT_EQ(writes.size(), 2u);
    // Writes come newest first too, so index 0 is the refused slope write of 10:02 and index 1 the
    // offset write of 10:01.
    EXPECT_EQ(writes[0].failure, "the set slope request: NAK");
    EXPECT_FALSE(writes[0].confirmed);
    EXPECT_EQ(writes[1].before, "1.5");
    EXPECT_EQ(writes[1].startedBy, "Write button");
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(100001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_EQ(calibrations[0].record.points[1].hint, "Fits pH 10.01, not 4.01: check the buffer");
    EXPECT_EQ(calibrations[0].record.points[0].voltage, 12.345f);
    EXPECT_EQ(calibrations[0].record.leftSlope, -57.9f);
    EXPECT_EQ(calibrations[0].record.quality, "good");

    // The transmitter without a serial number stays apart.
    const std::vector<TransmitterSummary> transmitters = store.Transmitters();
    ASSERT_EQ(transmitters.size(), 2u);
    EXPECT_FALSE(transmitters[0].serialNumber.has_value());
    EXPECT_EQ(transmitters[1].serialNumber, 100001);
    EXPECT_EQ(transmitters[1].visits, 2);
    EXPECT_EQ(transmitters[1].lastCalibrationUtc, "2026-12-21T10:05:00Z");
    // Asking with nullopt means the visits that have no serial number, not the visits of all
    // transmitters: 1 here, where the file holds 3.
    EXPECT_EQ(store.Visits(std::nullopt).size(), 1u);
}

TEST_F(HistoryFile, RowsAreNeverChangedOrDeleted) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    ASSERT_TRUE(store.AddWrite({Place("2026-12-21T09:01:00Z"), 100001, "damping", "3", "5", "3", true, "", "damping list"}).ok);
    // Each of the three tables needs a row before the loop. A statement that touches no row meets
    // no row trigger and would return SQLITE_OK, so an empty table would prove nothing.
    CalibrationEvent calibration;
    calibration.place = Place("2026-12-21T09:02:00Z");
    ASSERT_TRUE(store.AddCalibration(calibration).ok);
    for (const char* sql : {"UPDATE visit SET damping = 0", "DELETE FROM visit", "UPDATE write_event SET asked = '9'",
                            "DELETE FROM write_event", "UPDATE calibration SET quality = 'good'", "DELETE FROM calibration"}) {
        // The statements run on a connection the store knows nothing of, so the refusal has to
        // come from the file's own schema and holds for other programs as well.
        EXPECT_NE(Exec(sql), SQLITE_OK) << sql;
    }
    EXPECT_EQ(store.Visits(100001).size(), 1u);
    EXPECT_EQ(store.Writes(100001)[0].asked, "3");
}

TEST_F(HistoryFile, TwoToolsShareOneFile) {
    SqliteHistoryStore first;
    SqliteHistoryStore second;
    ASSERT_TRUE(first.Open(path).ok);
    ASSERT_TRUE(second.Open(path).ok);
    // Both stores stay open and take turns. A store that kept a lock or an open transaction after
    // its AddVisit would make the other's next one fail. Each then reads the five rows the other
    // wrote.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(first.AddVisit(Visit(1, "2026-12-21T09:00:00Z")).ok);
        ASSERT_TRUE(second.AddVisit(Visit(2, "2026-12-21T09:00:01Z")).ok);
    }
    EXPECT_EQ(first.Visits(2).size(), 5u);
    EXPECT_EQ(second.Visits(1).size(), 5u);
}

TEST_F(HistoryFile, ANewerSchemaIsReadAndNeverWritten) {
    {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(path).ok);
        ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    }
    // Only the version number is raised; the tables are still those the store made. The store in
    // the block above has closed by now, so its visit is in the main file before the bytes are
    // taken.
    ASSERT_EQ(Exec("PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1)), SQLITE_OK);
    const std::string before = Bytes();
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    // Open can succeed and still report a problem: ok says that the history can be read, and the
    // text tells why it cannot be written.
    EXPECT_TRUE(opened.ok);
    EXPECT_NE(opened.problem.find("newer version"), std::string::npos) << opened.problem;
    EXPECT_FALSE(store.Writable());
    EXPECT_EQ(store.Visits(100001).size(), 1u);
    EXPECT_FALSE(store.AddVisit(Visit(100001, "2026-12-21T10:00:00Z")).ok);
    // Closing comes before the comparison because a stray commit would sit in the log until then,
    // where Bytes does not see it.
    store.Close();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(HistoryFile, OpenedForReadingNothingIsMadeOrWrittenAndANewerSchemaReads) {
    const struct {
        const char* name;
        // The word "history" is a marker and not content: for it the loop lets a store make a real
        // file with one visit. Other text is written to the file as it stands.
        std::string bytes;  // empty: no file
        int userVersion;    // 0: as the store makes it
        bool reads;
        const char* problem;
    } cases[] = {
        {"missing", "", 0, false, "there is no history file"},
        {"random bytes", std::string(4096, '\x5a'), 0, false, "not a history database"},
        {"current schema", "history", 0, true, ""},
        {"newer schema", "history", HistorySchemaVersion + 1, true, ""},
    };
    for (const auto& file : cases) {
        // The whole folder goes, not just the file, so that no -wal or -shm of the case before
        // lies beside the next file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (file.bytes == "history") {
            SqliteHistoryStore writer;
            ASSERT_TRUE(writer.Open(path).ok);
            ASSERT_TRUE(writer.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
            writer.Close();
            if (file.userVersion != 0) {
                ASSERT_EQ(Exec("PRAGMA user_version=" + std::to_string(file.userVersion)), SQLITE_OK);
            }
        } else if (!file.bytes.empty()) {
            std::ofstream(path, std::ios::binary) << file.bytes;
        }
        const std::string before = fs::exists(path) ? Bytes() : std::string();
        SqliteHistoryStore store;
        const HistoryResult opened = store.OpenForReading(path);
        EXPECT_EQ(opened.ok, file.reads) << file.name;
        // An empty expected text is found at position 0 of any string, so the cases that can be
        // read make no demand on the problem's text.
        EXPECT_NE(opened.problem.find(file.problem), std::string::npos) << file.name << ": " << opened.problem;
        // Holds for the current schema too: a store opened for reading does not become writable
        // because the file would allow it.
        EXPECT_FALSE(store.Writable()) << file.name;
        if (file.reads) {
            EXPECT_EQ(store.Visits(100001).size(), 1u) << file.name;
        }
        store.Close();
        // The missing file must still be missing afterwards. SQLite's plain open would have
        // created it, so this catches a reading open that uses it.
        EXPECT_EQ(fs::exists(path), !file.bytes.empty()) << file.name;
        if (fs::exists(path)) {
            EXPECT_EQ(Bytes(), before) << file.name;
        }
    }
}

TEST_F(HistoryFile, AFileThatIsNoHistoryIsLeftAsItIs) {
    // A fixed seed and the engine's raw output, without a distribution, give the same noise on
    // every platform, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(path).ok);
        ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    }
    std::string damaged = Bytes();
    // The replacement below covers bytes 100 to 3999, and the file must reach beyond them for its
    // length to stay as it is.
    ASSERT_GT(damaged.size(), 4096u);
    // SQLite's header is the first 100 bytes and is kept. The file therefore still passes for a
    // database at first sight, and the damage is met only when the schema is read.
    damaged.replace(100, 3900, noise.substr(0, 3900));  // the first page's schema
    const struct {
        const char* name;
        std::string content;
        const char* problem;
    } cases[] = {
        {"random bytes", noise, "not a history database"},
        {"text", "station 4 notes\n", "not a history database"},
        {"damaged", damaged, ""},
    };
    for (const auto& file : cases) {
        // A log left by the case before could be taken for this file's own and would also spoil
        // the check at the end of the loop.
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        // The stream is a temporary and closes at the end of this statement, so the content is
        // complete on disk before the store opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file.content;
        SqliteHistoryStore store;
        const HistoryResult opened = store.Open(path);
        EXPECT_FALSE(opened.ok) << file.name;
        EXPECT_NE(opened.problem.find(file.problem), std::string::npos) << file.name << ": " << opened.problem;
        EXPECT_EQ(Bytes(), file.content) << file.name;
        EXPECT_FALSE(fs::exists(path + "-wal")) << file.name;
    }
    // The file is still the damaged one. The version number lies in the header that was kept, so
    // setting it works without the schema and shows that the failed opens left no lock behind.
    ASSERT_EQ(Exec("PRAGMA user_version=0"), SQLITE_OK);
}

TEST_F(HistoryFile, AnotherProgramsDatabaseIsNotTakenOver) {
    // A sound database whose user_version is 0, just as in a new file. The version alone cannot
    // tell the two apart, so the store has to look at what the file contains before it adds its
    // tables.
    ASSERT_EQ(Exec("CREATE TABLE notes (text TEXT)"), SQLITE_OK);
    const std::string before = Bytes();
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.problem.find("another program's database"), std::string::npos) << opened.problem;
    EXPECT_EQ(Bytes(), before);
}

TEST_F(HistoryFile, AFullDiskLeavesNoHalfEventAndTheStoreGoesOn) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    // The file system's limit on a file's size, as a full disk meets SQLite:
    // a write cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary
    // process raise the soft one again afterwards.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::string longText(3000, 'x');
    HistoryResult result{true, {}};
    int written = 0;
    // Each write brings 3000 characters, so 256 KiB is used up after fewer than 90 of them. The
    // bound of 1000 only keeps the loop finite should the limit have no effect.
    while (result.ok && written < 1000) {
        result = store.AddWrite({Place("2026-12-21T09:01:00Z"), 100001, "offset", longText, "", "", false, "", "test"});
        if (result.ok) ++written;
    }
    // The limit holds for every file the process writes, so it is lifted before the checks,
    // whatever the result was.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.problem == "the disk is full" || result.problem == "the file could not be read or written")
        << result.problem;
    // Exactly the writes that reported success are there: the one that failed left no row, and
    // none that was reported as kept is lost.
    EXPECT_EQ(store.Writes(100001).size(), static_cast<std::size_t>(written));
    // The same store, not reopened, must take the next event. A transaction left open by the
    // failure would show here.
    EXPECT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:02:00Z")).ok);
    EXPECT_EQ(store.Visits(100001).size(), 2u);
}

TEST_F(HistoryFile, AFileOfVersionOneGetsAnIdForEveryEventAndTheirOrder) {
    {
        // A file as the first schema left it, with a visit and a write.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // MigrationSql gives the first step's statements, and the test sets the version number
        // itself. The write at 08:01 lies between visits at 08:00 and 08:02, so numbering table by
        // table would give visit, visit, write and fail the order checked below.
        const std::string first = MigrationSql(0, FileDialect) + "; PRAGMA user_version=1;"
            "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number)"
            " VALUES ('2026-12-20T08:00:00Z', 60, 'tech1', 'LAPTOP-7', 'COM5', 100001);"
            "INSERT INTO write_event (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, value_name,"
            " asked, before_value, echo, confirmed, failure, started_by) VALUES ('2026-12-20T08:01:00Z', 60, 'tech1',"
            " 'LAPTOP-7', 'COM5', 100001, 'offset', '1.5', '0', '1.5', 1, '', 'Write button');"
            "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number)"
            " VALUES ('2026-12-20T08:02:00Z', 60, 'tech1', 'LAPTOP-7', 'COM5', 100001);";
        ASSERT_EQ(sqlite3_exec(raw, first.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    ASSERT_TRUE(opened.ok) << opened.problem;
    EXPECT_EQ(store.FileVersion(), HistorySchemaVersion);
    const std::vector<WaitingEvent> waiting = store.WaitingEvents(10);
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting[0].kind, "visit");
    EXPECT_EQ(waiting[1].kind, "write");
    EXPECT_EQ(waiting[2].kind, "visit");
    for (const WaitingEvent& event : waiting) EXPECT_TRUE(IsEventId(event.eventId)) << event.eventId;
    EXPECT_NE(waiting[0].eventId, waiting[2].eventId);
    // Visits come newest first, so index 1 is the visit of 08:00, while waiting events come oldest
    // first and have it at index 0.
    EXPECT_EQ(store.Visits(100001)[1].place.eventId, waiting[0].eventId) << "the oldest visit's id";
    // Old rows had to be given their ids, which is a change to them, so the ban on updates is
    // tried again after the migration. Exec's connection has no extended codes switched on and
    // gets the plain SQLITE_CONSTRAINT.
    EXPECT_EQ(Exec("UPDATE visit SET port = 'COM6'"), SQLITE_CONSTRAINT) << "append-only again";
}

TEST_F(HistoryFile, EventsWaitInTheirOrderUntilAServerTookThem) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T09:00:00Z")).ok);
    WriteEventRecord write{Place("2026-12-21T09:00:01Z"), 100001, "offset", "1.5", "0", "1.5", true, "", "test"};
    write.place.eventId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";  // kept elsewhere first: its id stays
    ASSERT_TRUE(store.AddWrite(write).ok);
    EXPECT_EQ(store.WaitingCount(), 2u);
    const std::vector<WaitingEvent> waiting = store.WaitingEvents(10);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].kind, "visit");
    EXPECT_EQ(waiting[1].eventId, write.place.eventId);
    EXPECT_EQ(store.Writes(100001)[0].place.eventId, write.place.eventId);
    // Events are marked by id. Marking the same one again with a later time must succeed, so an
    // upload that is repeated does no harm.
    ASSERT_TRUE(store.MarkUploaded({waiting[0].eventId}, "2026-12-21T09:05:00Z").ok);
    ASSERT_TRUE(store.MarkUploaded({waiting[0].eventId}, "2026-12-21T09:06:00Z").ok) << "again: nothing changes";
    EXPECT_EQ(store.WaitingCount(), 1u);
    EXPECT_EQ(store.WaitingEvents(10)[0].eventId, write.place.eventId);
    // The mark above put a row into uploaded, so the refusal is tried on a real row.
    EXPECT_EQ(Exec("DELETE FROM uploaded"), SQLITE_CONSTRAINT);
    // The copy carries the id that is already in the file, and so the same event cannot be kept
    // twice.
    WriteEventRecord again = write;
    EXPECT_FALSE(store.AddWrite(again).ok) << "one event, once";
}

// The demonstration transmitter's events: marked, a transmitter of their
// own beside a real one of the same serial number, and never waiting for a
// server, one by one or in an action.
TEST_F(HistoryFile, TheDemonstrationsEventsAreMarkedApartAndNeverWait) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(900001, "2026-12-21T09:00:00Z")).ok);
    VisitEvent demoVisit = Visit(900001, "2026-12-21T09:10:00Z");
    demoVisit.place.demonstration = true;
    demoVisit.place.port = "demo";
    ASSERT_TRUE(store.AddVisit(demoVisit).ok);
    // The same serial number as the real transmitter on purpose: only the demonstration mark may
    // keep the two apart.
    WriteEventRecord demoWrite{Place("2026-12-21T09:11:00Z"), 900001, "offset", "1.5", "0", "1.5", true, "", "Write button"};
    demoWrite.place.demonstration = true;
    CalibrationEvent demoCalibration;
    demoCalibration.place = Place("2026-12-21T09:12:00Z");
    demoCalibration.place.demonstration = true;
    demoCalibration.record.serialNumber = 900001;
    ASSERT_TRUE(store.AddEvents({demoWrite, demoCalibration}).ok);
    ASSERT_TRUE(store.AddWrite({Place("2026-12-21T09:13:00Z"), 900001, "damping", "3", "5", "3", true, "", "damping list"}).ok);

    const std::vector<TransmitterSummary> transmitters = store.Transmitters();
    ASSERT_EQ(transmitters.size(), 2u);
    // The demonstration's visit is from 09:10 and the real one from 09:00. The real write of 09:13
    // is later than both but does not count for this order.
    EXPECT_TRUE(transmitters[0].demonstration) << "the last visited first";
    EXPECT_EQ(transmitters[0].visits, 1);
    EXPECT_EQ(transmitters[0].lastCalibrationUtc, "2026-12-21T09:12:00Z");
    EXPECT_FALSE(transmitters[1].demonstration);
    EXPECT_EQ(transmitters[1].serialNumber, 900001);
    EXPECT_EQ(transmitters[1].visits, 1);
    EXPECT_EQ(transmitters[1].lastCalibrationUtc, "") << "the demonstration's calibration is not the real one's";
    const std::vector<VisitEvent> visits = store.Visits(900001);
    // The query by serial number returns both kinds, so a caller has to look at the mark of each
    // row.
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_TRUE(visits[0].place.demonstration);
    EXPECT_FALSE(visits[1].place.demonstration);
    const std::vector<WriteEventRecord> writes = store.Writes(900001);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FALSE(writes[0].place.demonstration);
    EXPECT_TRUE(writes[1].place.demonstration);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(900001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_TRUE(calibrations[0].place.demonstration);
    // The test set the mark on the place alone, so the record's own mark was filled in by the
    // store.
    EXPECT_TRUE(calibrations[0].record.demonstration) << "the record says it too, for its certificate";

    // Only the real visit and the real write wait.
    EXPECT_EQ(store.WaitingCount(), 2u);
    const std::vector<WaitingEvent> waiting = store.WaitingEvents(10);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].eventId, visits[1].place.eventId);
    EXPECT_EQ(waiting[1].eventId, writes[0].place.eventId);
}

// A file of version 3 taken up to 4: its events are real ones and still wait.
TEST_F(HistoryFile, AFileOfVersionThreeKeepsItsEventsRealAndWaiting) {
    std::string schema;
    // Step index takes a file from version index to index + 1, so steps 0, 1 and 2 give version 3.
    for (int index = 0; index < 3; ++index) schema += MigrationSql(index, FileDialect) + "\n";
    // The rows bypass the store, so the visit's entry in event_log is written by hand, with the
    // same id in both tables.
    ASSERT_EQ(Exec(schema + "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number,"
                            " event_id) VALUES ('2026-06-10T08:00:00Z', 60, 'tech1', 'LAPTOP-7', 'COM5', 100001,"
                            " '3f2504e0-4f89-41d3-9a0c-0305e82c3301');"
                            "INSERT INTO event_log (event_id, kind) VALUES ('3f2504e0-4f89-41d3-9a0c-0305e82c3301', 'visit');"
                            "PRAGMA user_version=3;"),
              SQLITE_OK);
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    ASSERT_TRUE(opened.ok) << opened.problem;
    // A literal and not the constant: it has to be raised when the schema gets another version.
    EXPECT_EQ(store.FileVersion(), 4);
    const std::vector<VisitEvent> visits = store.Visits(100001);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_FALSE(visits[0].place.demonstration);
    EXPECT_EQ(store.WaitingCount(), 1u);
    ASSERT_EQ(store.Transmitters().size(), 1u);
    EXPECT_FALSE(store.Transmitters()[0].demonstration);
}

// A calibration's OK: its three writes and its record.
std::vector<KeptEvent> CalibrationAction(const std::string& text = "") {
    // All four events share this place and its lack of an id, so the store must give each event an
    // id of its own and cannot reuse one for the action.
    const EventPlace place{"2026-12-21T10:05:00Z", 60, "tech1", "LAPTOP-7", "COM5", {}};
    CalibrationEvent calibration{place, {}};
    calibration.record.serialNumber = 100001;
    calibration.record.quality = "good";
    return {WriteEventRecord{place, 100001, "offset", "12.3" + text, "0", "12.3", true, "", "calibration"},
            WriteEventRecord{place, 100001, "slope", "-57.9" + text, "-59.16", "-57.9", true, "", "calibration"},
            WriteEventRecord{place, 100001, "calibration date", "2026-12-21" + text, "2024-03-15", "2026-12-21", true, "",
                             "calibration"},
            calibration};
}

// The rows of event_log after each commit since `mark`.
std::vector<std::optional<std::int64_t>> EventsAfterEachCommit(const fs::path& file, std::size_t mark) {
    // The state path lies in the test's folder and so goes with it in TearDown. The list has one
    // entry for each commit, which tells one commit of four events from four commits of one.
    return NumberAfterEachCommit(file, file.parent_path() / "state", "SELECT count(*) FROM event_log", mark);
}

TEST_F(HistoryFile, TheEventsOfOneActionAreOneCommitInTheirOrder) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T10:00:00Z")).ok);
    // Taken after the visit, so the commits of the schema and the visit are not counted. The store
    // must stay open from here on: closing the last connection would empty and remove the log that
    // is being examined.
    const std::size_t mark = WalCommittedEnd(path);
    ASSERT_GT(mark, 0u) << "the file's log holds the visit's commit";
    // The single state expected is 5, the visit and the action's four. Separate commits would have
    // given 2, 3, 4 and 5.
    ASSERT_TRUE(store.AddEvents(CalibrationAction()).ok);
    // Every state the file went through: a kill at any moment finds the four or none.
    EXPECT_EQ(EventsAfterEachCommit(path, mark), (std::vector<std::optional<std::int64_t>>{5}));

    const std::vector<WaitingEvent> logged = store.WaitingEvents(10);
    ASSERT_EQ(logged.size(), 5u);
    std::vector<std::string> order;
    std::set<std::string> ids;
    for (const WaitingEvent& event : logged) {
        const std::optional<KeptEvent> kept = store.EventOf(event);
        ASSERT_TRUE(kept.has_value()) << event.eventId;
        // get_if gives null for a visit or a calibration, which then stand in the order by kind
        // alone; a write adds the name of its value, as in "write offset".
        const auto* write = std::get_if<WriteEventRecord>(&*kept);
        order.push_back(event.kind + (write != nullptr ? " " + write->value : std::string()));
        ids.insert(event.eventId);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"visit", "write offset", "write slope", "write calibration date",
                                               "calibration"}));
    EXPECT_EQ(ids.size(), 5u) << "each event its own id";
    const std::size_t before = WalCommittedEnd(path);
    EXPECT_TRUE(store.AddEvents({}).ok) << "an action without events";
    EXPECT_EQ(WalCommittedEnd(path), before) << "commits nothing";
}

// An action whose transaction fails, made to fail by `spoil` before it is
// added; `restore` undoes it.
struct SpoiltAction {
    const char* name;
    // A plain function pointer, so a fault cannot capture anything. What restore needs must be
    // kept outside, as the file size limit is.
    void (*spoil)(std::vector<KeptEvent>& events, SqliteHistoryStore& store, const fs::path& file);
    // Null when the fault leaves nothing to undo.
    void (*restore)();
    std::vector<std::string> problems;  // the store's problem holds one of them
};

// Written by FillsTheDisk and read by FreesTheDisk, which therefore must not run without the other
// before it.
rlimit fileSizeBefore{};

// Needs a visit that still waits in the store, and a write as the third event, because std::get
// throws for another kind. Two events go in before the refused one, so the test shows that they
// are rolled back.
void HoldsAnIdAlready(std::vector<KeptEvent>& events, SqliteHistoryStore& store, const fs::path&) {
    // The third event is one the file has: the unique index refuses it.
    WaitingEvent visit = store.WaitingEvents(1).front();
    std::get<WriteEventRecord>(events[2]).place.eventId = visit.eventId;
}

void FillsTheDisk(std::vector<KeptEvent>&, SqliteHistoryStore&, const fs::path& file) {
    // The file system's limit on a file's size, as a full disk meets SQLite:
    // the commit's write to the log is cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &fileSizeBefore);
    rlimit limited = fileSizeBefore;
    // The log may not exist, so the overload that reports through error is used, and a failure
    // counts as size 0.
    std::error_code error;
    const auto wal = fs::file_size(file.string() + "-wal", error);
    // The larger of the two files plus 8 KiB. With a main file of 4 KiB and a log of 60 KiB the
    // limit is 68 KiB, and the log can grow by 8 KiB where the action's texts need about 60000
    // bytes.
    limited.rlim_cur = static_cast<rlim_t>(std::max(fs::file_size(file), error ? 0 : wal) + 8 * 1024);
    setrlimit(RLIMIT_FSIZE, &limited);
}

void FreesTheDisk() {
    setrlimit(RLIMIT_FSIZE, &fileSizeBefore);
}

class FailedActions : public HistoryFile, public testing::WithParamInterface<SpoiltAction> {};

TEST_P(FailedActions, LeaveNoneOfTheirEventsAndTheNextActionIsKeptWhole) {
    const SpoiltAction& spoilt = GetParam();
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-12-21T10:00:00Z")).ok);
    const std::size_t mark = WalCommittedEnd(path);
    // Long texts: more pages than the limit lets the log take.
    std::vector<KeptEvent> events = CalibrationAction(std::string(20000, '0'));
    spoilt.spoil(events, store, path);
    const HistoryResult result = store.AddEvents(events);
    // The limit is lifted before the first check, so that a failed check cannot leave it in force
    // for the tests that follow.
    if (spoilt.restore != nullptr) spoilt.restore();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(std::any_of(spoilt.problems.begin(), spoilt.problems.end(),
                            [&result](const std::string& part) { return result.problem.find(part) != std::string::npos; }))
        << result.problem;
    // Only the visit from before the action waits; the action added nothing to the event log
    // either.
    EXPECT_EQ(store.WaitingCount(), 1u);
    EXPECT_TRUE(store.Writes(100001).empty());
    EXPECT_TRUE(store.Calibrations(100001).empty());
    EXPECT_TRUE(EventsAfterEachCommit(path, mark).empty()) << "no commit of the action";

    ASSERT_TRUE(store.AddEvents(CalibrationAction()).ok);
    EXPECT_EQ(store.Writes(100001).size(), 3u);
    EXPECT_EQ(store.Calibrations(100001).size(), 1u);
    // Counted from the same mark as above, so the failed attempt and the good one together leave a
    // single commit.
    EXPECT_EQ(EventsAfterEachCommit(path, mark), (std::vector<std::optional<std::int64_t>>{5}));
}

// The two faults strike at different points: one when a row is refused in the middle of the
// transaction, the other when its pages are written to disk. Either text is accepted for the full
// disk, since SQLite may report it as full or as a failed write.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedActions,
    testing::Values(SpoiltAction{"AnIdTheFileHolds", HoldsAnIdAlready, nullptr, {"UNIQUE constraint failed"}},
                    SpoiltAction{"AFullDisk", FillsTheDisk, FreesTheDisk,
                                 {"the disk is full", "the file could not be read or written"}}),
    ByName());

// A brace left in the text is a token that was not replaced, which also means that no migration
// may contain a brace of its own. Index 1 leads to version 2 and index 3 to version 4, the only
// steps where event_log may occur, and only in the file's dialect.
TEST(HistorySchema, EveryMigrationFillsEveryTokenInBothDialects) {
    for (int index = 0; index < HistorySchemaVersion; ++index) {
        for (const SchemaDialect dialect : {SchemaDialect::File, SchemaDialect::Server}) {
            const std::string sql = MigrationSql(index, dialect);
            EXPECT_EQ(sql.find('{'), std::string::npos) << index << "\n" << sql;
            EXPECT_EQ(sql.find('}'), std::string::npos) << index << "\n" << sql;
            // The upload's bookkeeping is the file's alone: made by 2, marked by 4.
            EXPECT_EQ(sql.find("event_log") != std::string::npos,
                      dialect == SchemaDialect::File && (index == 1 || index == 3));
        }
    }
    EXPECT_NE(MigrationSql(0, SchemaDialect::Server).find("DOUBLE PRECISION"), std::string::npos);
}

TEST(EventIds, AreVersionFourUuidsFromTheSystemsRandomSource) {
    std::set<std::string> ids;
    for (int made = 0; made < 1000; ++made) {
        const std::string id = NewEventId();
        ASSERT_TRUE(IsEventId(id)) << id;
        // In the 8-4-4-4-12 form the third group begins at index 14 with the version digit, and
        // the fourth at index 19 with the variant, whose leading bits 10 allow just 8, 9, a and b.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
    // In turn: empty, one digit short, capital letters, a wrong character in place of the first
    // dash, and a last character that is no hex digit. Ids are compared as text, so only the
    // lower-case spelling is accepted.
    for (const char* bad : {"", "3f2504e0-4f89-41d3-9a0c-0305e82c330", "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
                            "3f2504e0x4f89-41d3-9a0c-0305e82c3301", "3f2504e0-4f89-41d3-9a0c-0305e82c330g"}) {
        EXPECT_FALSE(IsEventId(bad)) << bad;
    }
}

}  // namespace
