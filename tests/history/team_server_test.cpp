// The team's history on a real PostgreSQL server through unixODBC: the
// server's store (its tables, every event read back, nothing doubled, the
// faults of a connect told apart) and the upload of a file's events to it,
// also through a server killed or fallen silent in mid-upload and a refused
// login; a window's reads of a server that falls silent.
#include "history/event_id.h"
#include "history/history_schema.h"
#include "history/history_uploader.h"
#include "history/odbc_history_store.h"
#include "history/sqlite_history_store.h"
#include "history/watched_server_store.h"
#include "tests/support/param_name.h"
#include "tests/support/postgres_server.h"
#include "tests/support/waiting_writes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

EventPlace Place(int second) {
    char time[32];
    std::snprintf(time, sizeof time, "2026-12-21T09:%02d:%02dZ", second / 60 % 60, second % 60);
    return {time, 60, "tech1", "LAPTOP-7", "COM5", ""};
}

class TeamServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running()) << server.StartErrors();
        database = server.CreateCaseDatabase();
        ASSERT_FALSE(database.empty());
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8-team-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "odbc");
        // This program's own driver list: unixODBC here loads the driver of its own architecture.
        std::ofstream(folder / "odbc" / "odbcinst.ini")
            << "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\nDebug=0\nCommLog=0\n";
        setenv("ODBCSYSINI", (folder / "odbc").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    ConnectionString Connection(const std::string& user = "tech1") const {
        const ConnectionStringReading reading =
            ReadConnectionString("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(server.Port()) +
                                 ";Database=" + database + ";Uid=" + user + ";");
        EXPECT_TRUE(reading.string.has_value()) << reading.problem;
        return reading.string.value_or(ConnectionString{});
    }
    std::string Password() const { return server.Password("tech1"); }

    // A number the server answers to `sql`, -1 when it did not.
    int Count(const std::string& sql) const {
        const SqlResult result = server.Sql(sql, database);
        return result.status == 0 ? std::atoi(result.rows.c_str()) : -1;
    }

    // A file holding `count` writes of serial number 4711.
    std::string FileWithWrites(int count) const {
        const std::string path = (folder / "history.sqlite").string();
        SqliteHistoryStore local;
        EXPECT_TRUE(local.Open(path).ok);
        EXPECT_TRUE(AddWaitingWrites(local, count, 4711));
        return path;
    }

    // Waits until the uploader's state is `state`; its last status when it never is.
    static testing::AssertionResult WaitFor(const HistoryUploader& uploader, UploadStatus::State state,
                                            std::chrono::seconds deadline = 30s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (uploader.Status().state != state) {
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << UploadStatusText(uploader.Status()) << ": " << uploader.Status().problem;
            }
            std::this_thread::sleep_for(20ms);
        }
        return testing::AssertionSuccess();
    }

    PostgresServer& server = PostgresServer::Shared();
    std::string database;
    fs::path folder;
};

TEST_F(TeamServer, AnEmptyDatabaseGetsTheTablesAndEveryEventReadsBack) {
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(), Password());
    ASSERT_TRUE(connected.ok) << connected.problem;
    EXPECT_EQ(store.ServerVersion(), HistorySchemaVersion);
    VisitEvent visit;
    visit.place = Place(1);
    visit.serialNumber = 100001;
    visit.identity = "VQ8 M\u00fcller \u03a9 \u6c34";
    visit.offset = 0.1f;
    visit.max = 16777217.0f;
    ASSERT_TRUE(store.AddVisit(visit).ok);
    const WriteEventRecord write{Place(2), 100001, "offset", "1.25", "0.1", "", false, "the transmitter refused it (NAK)",
                                 "Write button"};
    ASSERT_TRUE(store.AddWrite(write).ok);
    CalibrationEvent calibration{Place(3), {}};
    calibration.record.serialNumber = 100001;
    calibration.record.points[0] = {true, 7.0f, -1.5f, true, 0.0123456789, 0.01, true, "looks like pH 4"};
    calibration.record.slopePercent = 98.76543210123;
    calibration.record.quality = "good";
    ASSERT_TRUE(store.AddCalibration(calibration).ok);

    const std::vector<VisitEvent> visits = store.Visits(100001);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].identity, visit.identity);
    EXPECT_EQ(visits[0].offset, visit.offset);
    EXPECT_EQ(visits[0].max, visit.max);
    EXPECT_FALSE(visits[0].slope.has_value());
    EXPECT_EQ(visits[0].place.utcTime, visit.place.utcTime);
    EXPECT_TRUE(IsEventId(visits[0].place.eventId));
    const std::vector<WriteEventRecord> writes = store.Writes(100001);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].failure, write.failure);
    EXPECT_FALSE(writes[0].confirmed);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(100001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_EQ(calibrations[0].record.points[0].drift, 0.0123456789) << "an 8-byte real";
    EXPECT_EQ(calibrations[0].record.slopePercent, 98.76543210123);
    EXPECT_EQ(calibrations[0].record.points[0].hint, "looks like pH 4");
    ASSERT_EQ(store.Transmitters().size(), 1u);
    EXPECT_EQ(store.Transmitters()[0].visits, 1);
    EXPECT_NE(server.Sql("UPDATE visit SET port = 'COM6'", database).status, 0) << "append-only";
}

TEST_F(TeamServer, AnEventTheServerHoldsIsNotAddedAgain) {
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(), Password());
    ASSERT_TRUE(connected.ok) << connected.problem;
    VisitEvent visit;
    visit.place = Place(1);
    visit.place.eventId = NewEventId();
    visit.serialNumber = 4711;
    ASSERT_TRUE(store.AddVisit(visit).ok);
    ASSERT_TRUE(store.AddVisit(visit).ok);
    EXPECT_EQ(Count("SELECT count(*) FROM visit"), 1);
}

struct ConnectFault {
    const char* name;
    std::string (*connection)(const TeamServer& test, const PostgresServer& server, const SilentListener& silent);
    const char* password;  // null: the role's own
    ServerProblem problem;
    const char* told;
};

// Connection strings of the faults.
std::string OnPort(const std::string& database, int port) {
    return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(port) + ";Database=" + database +
           ";Uid=tech1;";
}

class TeamServerFaults : public TeamServer, public testing::WithParamInterface<ConnectFault> {};

TEST_P(TeamServerFaults, AreToldApartAndWriteNothing) {
    const ConnectFault& fault = GetParam();
    SilentListener silent;
    const std::string text = fault.connection(*this, server, silent);
    const ConnectionStringReading reading = ReadConnectionString(text);
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    const int refusedBefore = server.LogLinesWith("password authentication failed");
    OdbcHistoryStore store;
    const auto started = std::chrono::steady_clock::now();
    const HistoryResult connected = store.Connect(*reading.string, fault.password ? fault.password : Password());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(connected.ok);
    EXPECT_EQ(store.Problem(), fault.problem) << connected.problem;
    EXPECT_NE(connected.problem.find(fault.told), std::string::npos) << connected.problem;
    EXPECT_FALSE(store.Writable());
    if (fault.problem == ServerProblem::WrongPassword) {
        EXPECT_EQ(server.LogLinesWith("password authentication failed"), refusedBefore + 1) << "one login attempt";
    }
    if (std::string(fault.name) == "SilentServer") {
        EXPECT_GE(took, 4s) << "the login time-out, not before";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Connects, TeamServerFaults,
    testing::Values(
        ConnectFault{"WrongPassword",
                     [](const TeamServer&, const PostgresServer& s, const SilentListener&) {
                         return OnPort("vq8", s.Port());
                     },
                     "wrong", ServerProblem::WrongPassword, "refused"},
        ConnectFault{"DriverMissing",
                     [](const TeamServer&, const PostgresServer&, const SilentListener&) {
                         return std::string("Driver={Teradata Nine};Server=127.0.0.1;");
                     },
                     nullptr, ServerProblem::DriverMissing, "\"Teradata Nine\" is not installed"},
        ConnectFault{"SilentServer",
                     [](const TeamServer&, const PostgresServer&, const SilentListener& silent) {
                         return OnPort("vq8", silent.Port());
                     },
                     nullptr, ServerProblem::Unreachable, "cannot be reached"}),
    ByName());

TEST_F(TeamServer, ANewerToolsServerIsReadAndNeverWritten) {
    {
        OdbcHistoryStore store;
        ASSERT_TRUE(store.Connect(Connection(), Password()).ok);
    }
    ASSERT_EQ(server.Sql("INSERT INTO history_version (version) VALUES (99)", database).status, 0);
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(), Password());
    EXPECT_TRUE(connected.ok);
    EXPECT_NE(connected.problem.find("newer version"), std::string::npos) << connected.problem;
    EXPECT_FALSE(store.Writable());
    VisitEvent visit;
    visit.place = Place(1);
    EXPECT_FALSE(store.AddVisit(visit).ok);
    EXPECT_EQ(Count("SELECT count(*) FROM visit"), 0);
}

TEST_F(TeamServer, TheUploadHandsEveryEventOverOnceInOrder) {
    const std::string file = FileWithWrites(200);
    HistoryUploader uploader(file, Connection(), Password(), {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(UploadStatusText(uploader.Status()), "History: team server, up to date");
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 200);
    EXPECT_EQ(Count("SELECT count(DISTINCT event_id) FROM write_event"), 200);
    // In the file's order: the server's rows ids rise with the asked values.
    EXPECT_EQ(Count("SELECT count(*) FROM write_event a JOIN write_event b ON a.id < b.id"
                    " WHERE a.asked::int > b.asked::int"),
              0);
    SqliteHistoryStore local;
    ASSERT_TRUE(local.Open(file).ok);
    EXPECT_EQ(local.WaitingCount(), 0u);
    std::set<std::string> ids;
    for (const WriteEventRecord& write : local.Writes(4711)) ids.insert(write.place.eventId);
    const SqlResult serverIds = server.Sql("SELECT event_id FROM write_event ORDER BY event_id", database);
    std::set<std::string> onServer;
    for (std::size_t start = 0, end; start < serverIds.rows.size(); start = end + 1) {
        end = serverIds.rows.find('\n', start);
        if (end == std::string::npos) end = serverIds.rows.size();
        onServer.insert(serverIds.rows.substr(start, end - start));
    }
    EXPECT_EQ(onServer, ids);
}

TEST_F(TeamServer, AServerKilledInMidUploadGetsEachEventExactlyOnce) {
    const std::string file = FileWithWrites(200);
    {
        HistoryUploader uploader(file, Connection(), Password(), {});
        // Killed once some, not all, are over.
        for (int wait = 0; wait < 3000 && Count("SELECT count(*) FROM write_event") < 20; ++wait) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(server.Kill());
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Waiting));
        EXPECT_NE(UploadStatusText(uploader.Status()).find("waiting for the server (offline since "), std::string::npos)
            << UploadStatusText(uploader.Status());
        ASSERT_TRUE(server.Restart());
        uploader.Wake();
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    }
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 200);
    EXPECT_EQ(Count("SELECT count(DISTINCT event_id) FROM write_event"), 200);
}

// The keepalive timers (/proc/net/tcp's "tr" 2 and "tm->when", in
// hundredths of a second) of this process's TCP connections to `port`.
std::vector<long> KeepaliveTimers(int port) {
    std::set<std::string> sockets;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
    }
    std::vector<long> timers;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (sockets.count(inode) == 0 || std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16) != port) continue;
        if (timer.rfind("02:", 0) == 0) timers.push_back(std::stol(timer.substr(3), nullptr, 16));
    }
    return timers;
}

// A link that dies under an idle connection fails its socket within
// seconds (the system's default is two hours of silence).
TEST_F(TeamServer, TheConnectionsSocketProbesItsServerAfterSeconds) {
    OdbcHistoryStore store;
    ASSERT_TRUE(store.Connect(Connection(), Password()).ok);
    const std::vector<long> timers = KeepaliveTimers(server.Port());
    ASSERT_EQ(timers.size(), 1u) << "one connection, its keepalive timer set";
    EXPECT_LE(timers[0], 5 * 100);
}

// A server whose processes stop (SIGSTOP: the system still takes the bytes,
// nothing answers) once the upload is under way: the uploader gives up on
// the call that waits, says the events wait, and ends without the server;
// the file notes no event the server did not confirm, and nothing doubles.
class PausedServer : public TeamServer {
protected:
    static constexpr int Waiting = 500;
    static constexpr UploadPeriods Quick{std::chrono::minutes(10), std::chrono::seconds(2), std::chrono::milliseconds(500)};

    void TearDown() override {
        server.Resume();
        TeamServer::TearDown();
    }
    // Pauses the server once some of the file's events, not all, are on it.
    void PauseInMidUpload() {
        int before = 0;
        for (int wait = 0; wait < 6000 && (before = Count("SELECT count(*) FROM write_event")) < 20; ++wait) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(server.Pause());
        ASSERT_GE(before, 20) << "the upload never began";
        ASSERT_LT(before, Waiting) << "the upload was over before the pause";
    }
    // The file's events that it notes as on the server.
    std::set<std::string> NotedAsUploaded(const std::string& file) {
        SqliteHistoryStore local;
        EXPECT_TRUE(local.Open(file).ok);
        std::set<std::string> noted;
        for (const WriteEventRecord& write : local.Writes(4711)) noted.insert(write.place.eventId);
        for (const WaitingEvent& waiting : local.WaitingEvents(Waiting)) noted.erase(waiting.eventId);
        return noted;
    }
    std::set<std::string> OnServer() {
        const SqlResult rows = server.Sql("SELECT event_id FROM write_event", database);
        std::set<std::string> ids;
        for (std::size_t start = 0, end; start < rows.rows.size(); start = end + 1) {
            end = rows.rows.find('\n', start);
            if (end == std::string::npos) end = rows.rows.size();
            ids.insert(rows.rows.substr(start, end - start));
        }
        return ids;
    }
    void ExpectEachEventOnce() {
        EXPECT_EQ(Count("SELECT count(*) FROM write_event"), Waiting);
        EXPECT_EQ(Count("SELECT count(DISTINCT event_id) FROM write_event"), Waiting);
    }
};

TEST_F(PausedServer, IsToldAsOfflineAndTheNextTryGoesOnWhenItAnswers) {
    const std::string file = FileWithWrites(Waiting);
    std::atomic<int> told{0};
    HistoryUploader uploader(file, Connection(), Password(), [&told] { ++told; }, Quick);
    PauseInMidUpload();
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Waiting));
    const UploadStatus silent = uploader.Status();
    EXPECT_NE(UploadStatusText(silent).find("waiting for the server (offline since "), std::string::npos)
        << UploadStatusText(silent);
    EXPECT_EQ(silent.problem, "the server has not answered for 2 seconds");
    EXPECT_GT(told, 0);
    ASSERT_TRUE(server.Resume());
    uploader.Wake();
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    ExpectEachEventOnce();
}

TEST_F(PausedServer, TheUploadersEndWaitsForNoServerAndTheNextStartDoublesNothing) {
    const std::string file = FileWithWrites(Waiting);
    auto uploader = std::make_unique<HistoryUploader>(file, Connection(), Password(), [] {}, Quick);
    PauseInMidUpload();
    // Its end on a thread of the test's: a wait for the server would hold it until the resume.
    std::atomic<bool> ended{false};
    std::thread ending([&uploader, &ended] {
        uploader.reset();
        ended = true;
    });
    for (int wait = 0; wait < 3000 && !ended; ++wait) std::this_thread::sleep_for(10ms);
    const bool endedWhileSilent = ended;
    ASSERT_TRUE(server.Resume());
    ending.join();
    EXPECT_TRUE(endedWhileSilent) << "the uploader's end waited for the server";
    // What the thread given up on still does once the server answers, the test cannot see: the ids
    // the file notes are on the server however the call ends.
    const std::set<std::string> noted = NotedAsUploaded(file);
    const std::set<std::string> onServer = OnServer();
    for (const std::string& id : noted) EXPECT_EQ(onServer.count(id), 1u) << id << " noted, not on the server";
    EXPECT_LT(noted.size(), static_cast<std::size_t>(Waiting));
    HistoryUploader next(file, Connection(), Password(), {}, Quick);
    ASSERT_TRUE(WaitFor(next, UploadStatus::State::UpToDate));
    ExpectEachEventOnce();
}

// The team's history read for a window while the server falls silent: the
// call that waits is given up on within its limit and answers empty, told
// once; later calls answer empty at once, until it connects again.
TEST_F(PausedServer, AWindowsReadIsGivenUpOnAndToldOnce) {
    {
        HistoryUploader uploader(FileWithWrites(3), Connection(), Password(), {}, Quick);
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    }
    int told = 0;
    WatchedServerStore view(std::chrono::seconds(1), [&told] { ++told; });
    ASSERT_TRUE(view.Connect(Connection(), Password()).ok);
    EXPECT_TRUE(view.Connected());
    EXPECT_EQ(view.Writes(4711).size(), 3u);
    ASSERT_TRUE(server.Pause());
    EXPECT_TRUE(view.Transmitters().empty());
    EXPECT_TRUE(view.Silent());
    EXPECT_FALSE(view.Connected());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(view.Writes(4711).empty());
    EXPECT_FALSE(view.AddWrite({}).ok) << "never written";
    EXPECT_EQ(told, 1) << "told once";
    ASSERT_TRUE(server.Resume());
    ASSERT_TRUE(view.Connect(Connection(), Password()).ok);
    EXPECT_FALSE(view.Silent());
    EXPECT_EQ(view.Writes(4711).size(), 3u);
}

TEST_F(TeamServer, ARefusedLoginIsNotTriedAgainUntilThePasswordChanges) {
    const std::string file = FileWithWrites(3);
    const std::string refusal = "password authentication failed for user \"tech1\"";
    const int before = server.LogLinesWith(refusal);
    HistoryUploader uploader(file, Connection(), "wrong", {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Refused));
    for (int wake = 0; wake < 3; ++wake) {
        uploader.Wake();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(server.LogLinesWith(refusal), before + 1) << "one login attempt";
    EXPECT_EQ(uploader.Status().waiting, 3u);
    uploader.ChangePassword(Password());
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 3);
}

}  // namespace
