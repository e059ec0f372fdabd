// The team's history on a real PostgreSQL server through unixODBC: the
// server's store (its tables, every event read back, nothing doubled, the
// faults of a connect told apart) and the upload of a file's events to it,
// also through a server killed in mid-upload and a refused login.
#include "history/event_id.h"
#include "history/history_schema.h"
#include "history/history_uploader.h"
#include "history/odbc_history_store.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "tests/support/param_name.h"
#include "tests/support/postgres_server.h"
#include "tests/support/waiting_writes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

// Two PCs, each with a file of its own, upload to one server: each
// change of the policy reaches the other's file, the newest across the
// team applies on both, and offline each keeps the newest it has seen.
TEST_F(TeamServer, TwoPcsShareOnePolicyThroughTheServer) {
    const std::string fileA = (folder / "a.sqlite").string();
    const std::string fileB = (folder / "b.sqlite").string();
    const auto policyOf = [](const std::string& file) {
        SqliteHistoryStore store;
        EXPECT_TRUE(store.Open(file).ok);
        return CurrentPolicy(store).inForce;
    };
    const auto change = [](const std::string& file, const char* key, const char* value, const char* reason,
                           const char* time) {
        SqliteHistoryStore store;
        EXPECT_TRUE(store.Open(file).ok);
        CalibrationPolicy policy = CurrentPolicy(store).inForce.policy;
        EXPECT_FALSE(SetPolicyValues(policy, {{key, value}}).has_value());
        const HistoryResult kept = ChangePolicy(store, policy, reason, {time, 60, "tech1", "LAPTOP-7", "", ""});
        EXPECT_TRUE(kept.ok) << kept.problem;
    };
    // Waits, waking both uploaders as each PC's new event does, until the file's policy has `key` at `value`.
    const auto seen = [&policyOf](HistoryUploader& one, HistoryUploader& other, const std::string& file,
                                  const char* key, const char* value) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (PolicyValueText(policyOf(file).policy, key) != value) {
            if (std::chrono::steady_clock::now() > end) return false;
            one.Wake();
            other.Wake();
            std::this_thread::sleep_for(50ms);
        }
        return true;
    };
    change(fileA, "ph.slope-min", "95", "SOP-12 rev. 3", "2026-12-21T09:00:00Z");
    { SqliteHistoryStore b; ASSERT_TRUE(b.Open(fileB).ok); }
    HistoryUploader uploaderA(fileA, Connection(), Password(), {});
    // The server's tables made, and A's change on it, before B comes.
    ASSERT_TRUE(WaitFor(uploaderA, UploadStatus::State::UpToDate));
    HistoryUploader uploaderB(fileB, Connection(), Password(), {});
    ASSERT_TRUE(seen(uploaderA, uploaderB, fileB, "ph.slope-min", "95.0")) << "A's change reached B";
    EXPECT_EQ(policyOf(fileB).reason, "SOP-12 rev. 3");
    EXPECT_EQ(policyOf(fileB).rowId, policyOf(fileA).rowId);

    change(fileB, "ph.interval-days", "180", "audit finding 7", "2026-12-21T10:00:00Z");
    ASSERT_TRUE(seen(uploaderA, uploaderB, fileA, "ph.interval-days", "180")) << "B's change reached A";
    EXPECT_TRUE(policyOf(fileA).policy == policyOf(fileB).policy);
    EXPECT_EQ(policyOf(fileA).rowId, policyOf(fileB).rowId);
    EXPECT_EQ(PolicyValueText(policyOf(fileA).policy, "ph.slope-min"), "95.0") << "on top of A's own";
    ASSERT_TRUE(WaitFor(uploaderA, UploadStatus::State::UpToDate));
    ASSERT_TRUE(WaitFor(uploaderB, UploadStatus::State::UpToDate));
    EXPECT_EQ(Count("SELECT count(*) FROM calibration_policy"), 2);
    {
        OdbcHistoryStore store;
        ASSERT_TRUE(store.Connect(Connection(), Password()).ok);
        EXPECT_EQ(store.NewestPolicyChange()->place.eventId, policyOf(fileA).rowId);
        EXPECT_EQ(store.PolicyChanges().size(), 2u);
    }
    // Each file holds the whole trail; nothing waits for the server twice.
    for (const std::string& file : {fileA, fileB}) {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(file).ok);
        EXPECT_EQ(store.PolicyChanges().size(), 2u) << file;
        EXPECT_EQ(store.WaitingCount(), 0u) << file;
    }
}

}  // namespace
