// The team's history on a real PostgreSQL server through unixODBC, set up
// as the user guide says (the administrator's team-server.sql, technicians'
// logins of vq8_technician, TLS checked against the server's CA): the
// server's store (every event read back, nothing doubled, the events of one action all kept or none, the faults of a
// connect told
// apart), what a login may do and what the server refuses a
// technician, the server the tool leaves as it is, the upgrade of a server
// a technician's login made, and the upload of a file's events to it, also
// through a server killed or fallen silent in mid-upload and a refused
// login; a window's reads of a server that falls silent.
#include "history/connection_check.h"
#include "history/event_id.h"
#include "history/history_schema.h"
#include "history/history_uploader.h"
#include "history/odbc_history_store.h"
#include "history/policy_history.h"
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
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Checks the server's store and the uploader against one PostgreSQL server that the tests share,
// each test in a database of its own. The store tests connect, add events and read them back. The
// upload tests first fill a local SQLite file, hand it to a HistoryUploader that works in the
// background, and poll its status until the expected state is reached. Results are then counted
// with SQL sent straight to the server, so a mistake in the store's reading cannot hide one in its
// writing. Since the server is shared, a test that stops it has to start it again, and log lines
// are compared as differences.
EventPlace Place(int second) {
    char time[32];
    // Second 75 gives 09:01:15. The minutes wrap after an hour, so second 3600 gives 09:00:00
    // again.
    std::snprintf(time, sizeof time, "2026-12-21T09:%02d:%02dZ", second / 60 % 60, second % 60);
    return {time, 60, "tech1", "LAPTOP-7", "COM5", ""};
}

class TeamServer : public testing::Test {
public:
    const std::string& Database() const { return database; }
    // The case's database again, empty: no tables, no rights.
    bool StartEmpty() {
        if (server.Sql("DROP DATABASE " + database, "postgres").status != 0) return false;
        return server.CreateDatabase(database, PostgresServer::Setup::Empty) == database;
    }

    // The server as the tool itself made it before the administrator's
    // script came with it, on an empty database: tech1 allowed to create
    // (the guide's setup of then), its login making the tables through the
    // tool's migrations.
    testing::AssertionResult MakeTheOldSetup() const {
        std::string sql = "CREATE TABLE history_version (version INTEGER PRIMARY KEY);\n";
        for (int version = 0; version < HistorySchemaVersion; ++version) {
            sql += MigrationSql(version, SchemaDialect::Server) + "\nINSERT INTO history_version (version) VALUES (" +
                   std::to_string(version + 1) + ");\n";
        }
        for (const SqlResult& step : {server.Sql("GRANT USAGE, CREATE ON SCHEMA public TO tech1", database),
                                      server.SqlAs("tech1", server.Password("tech1"), sql, database)}) {
            if (step.status != 0) return testing::AssertionFailure() << step.errors;
        }
        return testing::AssertionSuccess();
    }
    // The user guide's upgrade of it, step by step as the administrator runs them.
    testing::AssertionResult UpgradeTheOldSetup() const {
        for (const SqlResult& step : {server.SqlFile(server.TeamServerScript(), database),
                                      server.Sql("GRANT vq8_technician TO tech1, tech2", database),
                                      server.Sql("REVOKE CREATE ON SCHEMA public FROM tech1, tech2", database)}) {
            if (step.status != 0) return testing::AssertionFailure() << step.errors;
        }
        return testing::AssertionSuccess();
    }

protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not
        // start is reported here and not as a row of connect errors.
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
        // unixODBC looks for odbcinst.ini in this folder, so the variable must be set before the
        // first connect. The section name in that file has to match the Driver in Connection.
        setenv("ODBCSYSINI", (folder / "odbc").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The guide's link: TLS, the server's certificate checked against the CA's file.
    std::string Checked() const { return "SSLmode=verify-full;pqopt={sslrootcert=" + server.CertificateAuthority() + "};"; }
    ConnectionString Connection(const std::string& user = "tech1") const { return Connection(user, Checked()); }
    // `link`: the attributes of TLS, none for psqlODBC's default (in clear).
    ConnectionString Connection(const std::string& user, const std::string& link) const {
        const ConnectionStringReading reading =
            ReadConnectionString("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(server.Port()) +
                                 ";Database=" + database + ";Uid=" + user + ";" + link);
        EXPECT_TRUE(reading.string.has_value()) << reading.problem;
        return reading.string.value_or(ConnectionString{});
    }
    std::string Password() const { return server.Password("tech1"); }

    // A visit, a write and a calibration of serial number 4711 and a change of the policy, added by
    // `user`'s login (the change's port as a technician's tool never gives it, so that each table has one
    // row at COM5).
    testing::AssertionResult AddOneOfEach(const std::string& user) const {
        OdbcHistoryStore store;
        const HistoryResult connected = store.Connect(Connection(user), server.Password(user));
        if (!connected.ok) return testing::AssertionFailure() << connected.problem;
        VisitEvent visit;
        visit.place = Place(1);
        visit.serialNumber = 4711;
        CalibrationEvent calibration{Place(3), {}};
        calibration.record.serialNumber = 4711;
        for (const HistoryResult& added :
             {store.AddVisit(visit),
              store.AddWrite({Place(2), 4711, "offset", "1.25", "0.1", "1.25", true, "", "Write button"}),
              store.AddCalibration(calibration), store.AddPolicyChange({Place(4), "", "SOP-12", {}, {}})}) {
            if (!added.ok) return testing::AssertionFailure() << added.problem;
        }
        return testing::AssertionSuccess();
    }
    // The tables of the database's schema public, one line each.
    std::string Tables() const {
        return server.Sql("SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1", database).rows;
    }

    // A number the server answers to `sql`, -1 when it did not.
    int Count(const std::string& sql) const {
        // The query runs in this test's own database, so rows of other tests do not count.
        const SqlResult result = server.Sql(sql, database);
        return result.status == 0 ? std::atoi(result.rows.c_str()) : -1;
    }

    // A file holding `count` writes of serial number 4711.
    std::string FileWithWrites(int count) const {
        // The path is the same on each call, so a second call in one test would add to the first
        // file. The local store is closed on return, before an uploader opens the file.
        const std::string path = (folder / "history.sqlite").string();
        SqliteHistoryStore local;
        EXPECT_TRUE(local.Open(path).ok);
        EXPECT_TRUE(AddWaitingWrites(local, count, 4711));
        return path;
    }

    // Waits until the uploader's state is `state`; its last status when it never is.
    static testing::AssertionResult WaitFor(const HistoryUploader& uploader, UploadStatus::State state,
                                            std::chrono::seconds deadline = 30s) {
        // The steady clock does not jump when the system's time is set, so the deadline stays
        // true.
        const auto end = std::chrono::steady_clock::now() + deadline;
        // The state is looked at every 20 ms, so one that comes and goes between two looks can be
        // missed. Wait for states that last.
        while (uploader.Status().state != state) {
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << UploadStatusText(uploader.Status()) << ": " << uploader.Status().problem;
            }
            std::this_thread::sleep_for(20ms);
        }
        return testing::AssertionSuccess();
    }

    // One server serves the tests of this program, as starting one for each would be slow. Its log
    // and its running state are therefore shared too.
    PostgresServer& server = PostgresServer::Shared();
    std::string database;
    fs::path folder;
};

TEST_F(TeamServer, ASetUpServerTakesEveryEventAndReadsItBack) {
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
    const SqlResult changed = server.Sql("UPDATE visit SET port = 'COM6'", database);
    EXPECT_NE(changed.errors.find("the history is append-only"), std::string::npos) << "even the owner: " << changed.errors;
}

// The script holds each migration of the file's schema as the server
// dialect writes it, and run again it leaves the history as it was.
TEST_F(TeamServer, TheAdministratorsScriptHoldsTheSchemaAndRunsAgainHarmlessly) {
    std::ifstream file(server.TeamServerScript());
    std::stringstream script;
    script << file.rdbuf();
    std::size_t after = 0;
    for (int version = 0; version < HistorySchemaVersion; ++version) {
        const std::string migration = "EXECUTE $sql$\n" + MigrationSql(version, SchemaDialect::Server) +
                                      "\n$sql$;\n    INSERT INTO history_version (version) VALUES (" +
                                      std::to_string(version + 1) + ");";
        const std::size_t at = script.str().find(migration, after);
        ASSERT_NE(at, std::string::npos) << "migration " << version + 1 << " as team-server.sql must hold it:\n" << migration;
        after = at + migration.size();
    }
    ASSERT_TRUE(AddOneOfEach("tech1"));
    const std::string tables = Tables();
    const SqlResult again = server.SqlFile(server.TeamServerScript(), database);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(server.Sql("SELECT string_agg(version::text, ',' ORDER BY version) FROM history_version", database).rows,
              "1,2,3,4");
    EXPECT_EQ(Count("SELECT (SELECT count(*) FROM visit) + (SELECT count(*) FROM write_event) +"
                    " (SELECT count(*) FROM calibration)"),
              3);
}

// Sends the same event twice under one id. The second call must report success, because an
// uploader that lost the answer to the first has to be able to repeat it, and the table must still
// hold one row.
TEST_F(TeamServer, AnEventTheServerHoldsIsNotAddedAgain) {
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(), Password());
    ASSERT_TRUE(connected.ok) << connected.problem;
    VisitEvent visit;
    visit.place = Place(1);
    // Set before the first call; without it the two calls would have no id in common to be
    // recognised by.
    visit.place.eventId = NewEventId();
    visit.serialNumber = 4711;
    ASSERT_TRUE(store.AddVisit(visit).ok);
    ASSERT_TRUE(store.AddVisit(visit).ok);
    EXPECT_EQ(Count("SELECT count(*) FROM visit"), 1);
}

// The server refuses a write whose asked value is "refused", and reports a
// write asked as "taken meanwhile" as a row another tool added since the
// check (a unique violation): the test's own trigger, as the superuser.
constexpr const char* MarkedWritesTrigger = R"(
CREATE FUNCTION refuse_marked() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.asked = 'refused' THEN RAISE EXCEPTION 'refused by the test'; END IF;
    IF NEW.asked = 'taken meanwhile' THEN
        RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = 'taken meanwhile';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER refuse_marked BEFORE INSERT ON write_event FOR EACH ROW EXECUTE FUNCTION refuse_marked();
)";

// A calibration's OK with the second write asked as `asked`.
std::vector<KeptEvent> CalibrationAction(const std::string& asked, int second) {
    std::vector<KeptEvent> events;
    for (const std::string& value : {std::string("offset"), std::string("slope"), std::string("calibration date")}) {
        events.push_back(WriteEventRecord{Place(second), 4711, value, value == "slope" ? asked : "1", "0", "1", true, "",
                                          "calibration"});
    }
    CalibrationEvent calibration{Place(second), {}};
    calibration.record.serialNumber = 4711;
    events.push_back(calibration);
    return events;
}

// psqlODBC's level of rollback on an error, which a connection string may
// set: the statement alone (its own savepoint, the default), nothing (the
// store's savepoint then keeps the action's other events), or the whole
// transaction (the action then fails whole and waits for the next try).
struct RollbackLevel {
    const char* name;
    const char* protocol;  // "" for the driver's default
    bool meanwhileKept;    // the action with a row added meanwhile is kept
};

class TeamServerActions : public TeamServer, public testing::WithParamInterface<RollbackLevel> {};

TEST_P(TeamServerActions, AreAllKeptOrNone) {
    const RollbackLevel& level = GetParam();
    ConnectionString connection = Connection();
    if (*level.protocol != '\0') connection.attributes.push_back({"Protocol", level.protocol});
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(connection, Password());
    ASSERT_TRUE(connected.ok) << connected.problem;
    ASSERT_EQ(server.Sql(MarkedWritesTrigger, database).status, 0);
    // One the server holds already is skipped, the others added.
    WriteEventRecord held{Place(1), 4711, "damping", "0", "3", "0", true, "", "calibration (damping held at 0)"};
    held.place.eventId = NewEventId();
    ASSERT_TRUE(store.AddWrite(held).ok);
    std::vector<KeptEvent> events = CalibrationAction("-58", 2);
    events.insert(events.begin(), held);
    const HistoryResult kept = store.AddEvents(events);
    ASSERT_TRUE(kept.ok) << kept.problem;
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM calibration"), 1);

    // A refusal in the middle: nothing of the action stays, and the store goes on.
    const HistoryResult refused = store.AddEvents(CalibrationAction("refused", 3));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.problem.find("refused by the test"), std::string::npos) << refused.problem;
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM calibration"), 1);

    // The row another tool added since the check.
    const HistoryResult meanwhile = store.AddEvents(CalibrationAction("taken meanwhile", 4));
    EXPECT_EQ(meanwhile.ok, level.meanwhileKept) << meanwhile.problem;
    const std::string fourth = "'" + Place(4).utcTime + "'";
    EXPECT_EQ(Count("SELECT count(*) FROM write_event WHERE at_utc = " + fourth), level.meanwhileKept ? 2 : 0);
    EXPECT_EQ(Count("SELECT count(*) FROM calibration WHERE at_utc = " + fourth), level.meanwhileKept ? 1 : 0);
    EXPECT_TRUE(store.AddEvents({}).ok);
    ASSERT_TRUE(store.AddEvents(CalibrationAction("-57", 5)).ok) << "the store goes on";
    EXPECT_EQ(Count("SELECT count(*) FROM calibration"), level.meanwhileKept ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, TeamServerActions,
                         testing::Values(RollbackLevel{"TheStatement", "", true},
                                         RollbackLevel{"Nothing", "7.4-0", true},
                                         RollbackLevel{"TheTransaction", "7.4-1", false}),
                         ByName());

// One way a connect can fail, with the kind of problem and a piece of the message it must lead to.
struct ConnectFault {
    const char* name;
    // A function and not a finished string, because the ports are known at run time, after the
    // table of cases has been built.
    std::string (*connection)(const TeamServer& test, const PostgresServer& server, const SilentListener& silent);
    const char* password;  // null: the role's own
    ServerProblem problem;
    const char* told;
};

void PrintTo(const ConnectFault& row, std::ostream* os) { *os << row.name; }

// Connection strings of the faults; `link` as the test's Checked().
std::string OnPort(const std::string& database, int port, const std::string& link = "") {
    return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(port) + ";Database=" + database +
           ";Uid=tech1;" + link;
}

std::string WithAuthority(const std::string& authority, const std::string& more = "") {
    return "SSLmode=verify-full;pqopt={sslrootcert=" + authority + more + "};";
}

// TeamServer brings the server and the driver list, the interface brings GetParam.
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
    if (fault.problem == ServerProblem::CertificateRefused) {
        EXPECT_EQ(server.LogLinesWith("password authentication failed"), refusedBefore);
        EXPECT_EQ(server.LogLinesWith("connection authorized: user=tech1 database=" + database), 0)
            << "refused before the login";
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
                     nullptr, ServerProblem::Unreachable, "cannot be reached"},
        ConnectFault{"ACertificateOfAnotherCa",
                     [](const TeamServer& test, const PostgresServer& s, const SilentListener&) {
                         return OnPort(test.Database(), s.Port(), WithAuthority(s.WrongCertificateAuthority()));
                     },
                     nullptr, ServerProblem::CertificateRefused,
                     "the server's certificate did not pass the check the connection string asks for (SSL error: "
                     "certificate verify failed): check the CA's file"},
        ConnectFault{"NoSuchCaFile",
                     [](const TeamServer& test, const PostgresServer& s, const SilentListener&) {
                         return OnPort(test.Database(), s.Port(), WithAuthority(s.Folder() + "/no-such-ca.crt"));
                     },
                     nullptr, ServerProblem::CertificateRefused, "no-such-ca.crt\" does not exist"},
        // The right server and CA, but asked for by a name its certificate does not hold.
        ConnectFault{"ACertificateForAnotherName",
                     [](const TeamServer& test, const PostgresServer& s, const SilentListener&) {
                         std::string text = OnPort(test.Database(), s.Port(),
                                                   WithAuthority(s.CertificateAuthority(), " hostaddr=127.0.0.1"));
                         return text.replace(text.find("Server=127.0.0.1"), 16, "Server=db.plant.example");
                     },
                     nullptr, ServerProblem::CertificateRefused, "does not match host name \"db.plant.example\""}),
    ByName());

// The first connect creates the tables, so that there is a version table to put a later version
// into. The second must then read, give a notice and refuse to write.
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
    // Asked of the server directly: a refusal is not enough, the row must be absent as well.
    EXPECT_EQ(Count("SELECT count(*) FROM visit"), 0);
}

// Uploads 200 writes and compares both ends: the count, the order, the waiting list in the file
// and the ids themselves.
TEST_F(TeamServer, TheUploadHandsEveryEventOverOnceInOrder) {
    const std::string file = FileWithWrites(200);
    HistoryUploader uploader(file, Connection(), Password(), {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(UploadStatusText(uploader.Status()), "History: team server, up to date");
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 200);
    // With 200 rows in total and 200 different ids, nothing is missing and nothing is doubled.
    EXPECT_EQ(Count("SELECT count(DISTINCT event_id) FROM write_event"), 200);
    // In the file's order: the server's rows ids rise with the asked values.
    EXPECT_EQ(Count("SELECT count(*) FROM write_event a JOIN write_event b ON a.id < b.id"
                    " WHERE a.asked::int > b.asked::int"),
              0);
    // The uploader is still alive here, so this is a second connection to a file it also uses.
    SqliteHistoryStore local;
    ASSERT_TRUE(local.Open(file).ok);
    EXPECT_EQ(local.WaitingCount(), 0u);
    std::set<std::string> ids;
    for (const WriteEventRecord& write : local.Writes(4711)) ids.insert(write.place.eventId);
    const SqlResult serverIds = server.Sql("SELECT event_id FROM write_event ORDER BY event_id", database);
    std::set<std::string> onServer;
    // Cuts the answer into lines. For "a\nb" it takes "a" from 0 to 1 and "b" from 2 to 3, then
    // start is 4 and the loop ends. The last line needs no newline, and one at the end adds no
    // empty id.
    for (std::size_t start = 0, end; start < serverIds.rows.size(); start = end + 1) {
        end = serverIds.rows.find('\n', start);
        if (end == std::string::npos) end = serverIds.rows.size();
        onServer.insert(serverIds.rows.substr(start, end - start));
    }
    // Equal sets show that the events kept their ids on the way and were not given new ones by the
    // server.
    EXPECT_EQ(onServer, ids);
}

// Stops the server while the upload runs. An event may then be stored there although its answer
// was lost; it is sent again after the restart, and its id keeps it from being stored twice.
TEST_F(TeamServer, AServerKilledInMidUploadGetsEachEventExactlyOnce) {
    const std::string file = FileWithWrites(200);
    {
        HistoryUploader uploader(file, Connection(), Password(), {});
        // Killed once some, not all, are over.
        for (int wait = 0; wait < 3000 && Count("SELECT count(*) FROM write_event") < 20; ++wait) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(server.Kill());
        // Waits until the uploader has noticed the loss; with an immediate restart the outage
        // might pass unseen.
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Waiting));
        EXPECT_NE(UploadStatusText(uploader.Status()).find("waiting for the server (offline since "), std::string::npos)
            << UploadStatusText(uploader.Status());
        // Later tests need the shared server as well, so it must be running again when this one
        // ends.
        ASSERT_TRUE(server.Restart());
        // Comes after the restart, so that the try it prompts finds a server.
        uploader.Wake();
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    }
    // The uploader was destroyed with the block above, so nothing is being sent while the rows are
    // counted.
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
    // While the connect's last bytes wait for their acknowledgement the
    // socket shows its retransmission timer instead: wait for the line to settle.
    std::vector<long> timers = KeepaliveTimers(server.Port());
    for (int wait = 0; wait < 500 && timers.size() != 1; ++wait) {
        std::this_thread::sleep_for(10ms);
        timers = KeepaliveTimers(server.Port());
    }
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

// Counts refusals in the server's log, which shows login attempts that the uploader's status would
// not reveal.
TEST_F(TeamServer, ARefusedLoginIsNotTriedAgainUntilThePasswordChanges) {
    const std::string file = FileWithWrites(3);
    const std::string refusal = "password authentication failed for user \"tech1\"";
    const int before = server.LogLinesWith(refusal);
    HistoryUploader uploader(file, Connection(), "wrong", {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Refused));
    // Wakes the refused uploader three times and gives each wake 100 ms, time for a further
    // attempt to reach the log if one were made.
    for (int wake = 0; wake < 3; ++wake) {
        uploader.Wake();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(server.LogLinesWith(refusal), before + 1) << "one login attempt";
    // The refusal must not lose events: all 3 writes are still waiting in the file.
    EXPECT_EQ(uploader.Status().waiting, 3u);
    // The same uploader has to carry on with the new password, without being built again.
    uploader.ChangePassword(Password());
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 3);
}

// The demonstration transmitter's events in the file among real ones:
// none counts as waiting, before a login or after, and none reaches the
// server; the real ones go over as ever.
TEST_F(TeamServer, ADemonstrationsEventNeverWaitsAndNeverReachesTheServer) {
    const std::string file = FileWithWrites(2);
    {
        SqliteHistoryStore local;
        ASSERT_TRUE(local.Open(file).ok);
        EventPlace demo = Place(5);
        demo.port = "demo";
        demo.demonstration = true;
        VisitEvent visit;
        visit.place = demo;
        visit.serialNumber = 900001;
        CalibrationEvent calibration{demo, {}};
        calibration.record.serialNumber = 900001;
        ASSERT_TRUE(local.AddVisit(visit).ok);
        ASSERT_TRUE(local.AddEvents({WriteEventRecord{demo, 900001, "offset", "2", "0", "2", true, "", "calibration"},
                                     calibration})
                        .ok);
        ASSERT_TRUE(AddWaitingWrites(local, 1, 4712));
        EXPECT_EQ(local.WaitingCount(), 3u);
    }
    HistoryUploader uploader(file, Connection(), "wrong", {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::Refused));
    EXPECT_EQ(uploader.Status().waiting, 3u) << "the real events alone wait";
    EXPECT_EQ(UploadStatusText(uploader.Status()), "History: 3 events waiting, the server refused the login");
    uploader.ChangePassword(Password());
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(uploader.Status().waiting, 0u);
    EXPECT_EQ(Count("SELECT count(*) FROM write_event"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM visit"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM calibration"), 0);
    EXPECT_EQ(Count("SELECT (SELECT count(*) FROM write_event WHERE serial_number = 900001 OR demonstration <> 0) +"
                    " (SELECT count(*) FROM visit WHERE demonstration <> 0)"),
              0);
    SqliteHistoryStore local;
    ASSERT_TRUE(local.Open(file).ok);
    EXPECT_EQ(local.WaitingCount(), 0u);
    EXPECT_EQ(local.Visits(900001).size(), 1u) << "the file keeps them";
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

// A database the tool cannot use as it is: it says what the administrator
// does, makes and changes nothing, and the upload waits.
struct UnusableServer {
    const char* name;
    // Prepares the case's database from empty; the login to try.
    std::string (*prepare)(const PostgresServer& server, const std::string& database);
    const char* password;  // null: the role's own
    ServerProblem problem;
    const char* told;
};

void PrintTo(const UnusableServer& row, std::ostream* os) { *os << row.name; }

class UnusableServers : public TeamServer, public testing::WithParamInterface<UnusableServer> {};

TEST_P(UnusableServers, AreLeftAsTheyAreWithWhatTheAdministratorDoes) {
    const UnusableServer& row = GetParam();
    ASSERT_TRUE(StartEmpty());
    const std::string user = row.prepare(server, database);
    ASSERT_FALSE(user.empty());
    const std::string password = row.password ? row.password : server.Password(user);
    const std::string tables = Tables();
    const std::string columns =
        server.Sql("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public'", database).rows;
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(user), password);
    EXPECT_FALSE(connected.ok);
    EXPECT_FALSE(store.Connected());
    EXPECT_EQ(store.Problem(), row.problem) << connected.problem;
    const std::string text = ConnectionCheckText({store.Connected(), connected.problem, store.ServerVersion(), {}, {}});
    EXPECT_EQ(text.rfind(std::string("Not connected: ") + row.told, 0), 0u) << text;
    const std::string file = FileWithWrites(3);
    {
        HistoryUploader uploader(file, Connection(user), password, {});
        ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::NotSetUp));
        EXPECT_EQ(UploadStatusText(uploader.Status()), "History: 3 events waiting, the server is not set up");
        EXPECT_EQ(uploader.Status().problem, connected.problem);
    }
    EXPECT_EQ(Tables(), tables) << "nothing made";
    EXPECT_EQ(server.Sql("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public'", database).rows,
              columns)
        << "nothing changed";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, UnusableServers,
    testing::Values(
        // Even a login that may create tables, as the guide's setup of before allowed.
        UnusableServer{"AnEmptyDatabase",
                       [](const PostgresServer& server, const std::string& database) {
                           const bool granted =
                               server.Sql("GRANT USAGE, CREATE ON SCHEMA public TO tech1", database).status == 0;
                           return std::string(granted ? "tech1" : "");
                       },
                       nullptr, ServerProblem::NotSetUp,
                       "the server holds no history yet: an administrator sets the server up with team-server.sql, "
                       "which comes with the tool"},
        UnusableServer{"AnOlderToolsHistory",
                       [](const PostgresServer& server, const std::string& database) {
                           const bool made = server.Sql("CREATE TABLE history_version (version INTEGER PRIMARY KEY);"
                                                        "INSERT INTO history_version VALUES (1);" +
                                                            MigrationSql(0, SchemaDialect::Server) +
                                                            "GRANT SELECT ON history_version TO vq8_technician;",
                                                        database)
                                                 .status == 0;
                           return std::string(made ? "tech1" : "");
                       },
                       nullptr, ServerProblem::NotSetUp,
                       "the server's history is of an older version of the tool (1): an administrator sets the "
                       "server up with team-server.sql"},
        UnusableServer{"ALoginOutsideTheTechniciansRole",
                       [](const PostgresServer& server, const std::string& database) {
                           const bool made =
                               server.SqlFile(server.TeamServerScript(), database).status == 0 &&
                               server.Sql("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'outsider')"
                                          " THEN CREATE ROLE outsider LOGIN PASSWORD 'outsider-password'; END IF; END $$",
                                          database)
                                       .status == 0;
                           return std::string(made ? "outsider" : "");
                       },
                       "outsider-password", ServerProblem::NotAllowed,
                       "this login may not read the server's history (permission denied for table history_version): "
                       "an administrator makes it a login of the role vq8_technician"}),
    ByName());

// What Test connection says a login may do, for a technician's login and
// for logins that can do more (the warning names what, and why).
struct LoginCase {
    const char* name;
    // Prepares the case's database (set up as the guide says); the login to check.
    std::string (*prepare)(TeamServer& test, const PostgresServer& server);
    std::vector<std::string> beyondAdding;
    const char* told;
};

void PrintTo(const LoginCase& row, std::ostream* os) { *os << row.name; }

class LoginPowersOf : public TeamServer, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginPowersOf, AreNamedByTestConnection) {
    const LoginCase& row = GetParam();
    const std::string user = row.prepare(*this, server);
    ASSERT_FALSE(user.empty());
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection(user), server.Password(user));
    ASSERT_TRUE(connected.ok) << connected.problem;
    EXPECT_TRUE(store.Writable()) << "allowed, only warned about";
    EXPECT_EQ(PowersBeyondAdding(store.Powers()), row.beyondAdding);
    const std::string text = ConnectionCheckText({true, connected.problem, store.ServerVersion(), store.Powers(), store.Link()});
    EXPECT_EQ(text.rfind(row.told, 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LoginPowersOf,
    testing::Values(
        LoginCase{"ATechniciansUnderTheGuidesSetup", [](TeamServer&, const PostgresServer&) { return std::string("tech1"); },
                  {}, "Connected: the server holds the history (version 4); this login can only add. The connection is "
                      "encrypted"},
        // The rights given by mistake: the triggers still refuse every change.
        LoginCase{"ATechnicianGivenEveryRight",
                  [](TeamServer& test, const PostgresServer& server) {
                      const bool granted = server.Sql("GRANT ALL ON visit, write_event, calibration, calibration_policy TO tech2",
                                                      test.Database())
                                               .status == 0;
                      return std::string(granted ? "tech2" : "");
                  },
                  {}, "Connected: the server holds the history (version 4); this login can only add."},
        LoginCase{"TheAdministrator", [](TeamServer&, const PostgresServer& server) { return server.SuperUser(); },
                  {"change", "delete", "truncate", "drop"},
                  "Connected: the server holds the history (version 4). Warning: this login can also change, delete, "
                  "truncate and drop the history (it is a superuser); a technician's login should only add: see the "
                  "team server's setup in the user guide. The connection is encrypted"},
        LoginCase{"TheTechnicianWhoseLoginMadeTheTables",
                  [](TeamServer& test, const PostgresServer&) {
                      return std::string(test.StartEmpty() && test.MakeTheOldSetup() ? "tech1" : "");
                  },
                  {"change", "delete", "truncate", "drop"},
                  "Connected: the server holds the history (version 4). Warning: this login can also change, delete, "
                  "truncate and drop the history (it owns the history's tables)"},
        // Before the upgrade: no trigger refuses TRUNCATE.
        LoginCase{"ATechnicianGivenTruncateOnTheOldSetup",
                  [](TeamServer& test, const PostgresServer& server) {
                      const bool made = test.StartEmpty() && test.MakeTheOldSetup() &&
                                        server.SqlAs("tech1", server.Password("tech1"),
                                                     "GRANT SELECT, INSERT, TRUNCATE ON history_version, visit, "
                                                     "write_event, calibration TO tech2",
                                                     test.Database())
                                                .status == 0;
                      return std::string(made ? "tech2" : "");
                  },
                  {"truncate"},
                  "Connected: the server holds the history (version 4). Warning: this login can also truncate the "
                  "history (its rights allow it and no trigger refuses it)"},
        LoginCase{"TheOwnerOfTheSchema",
                  [](TeamServer& test, const PostgresServer& server) {
                      const bool given = server.Sql("ALTER SCHEMA public OWNER TO tech2", test.Database()).status == 0;
                      return std::string(given ? "tech2" : "");
                  },
                  {"drop"},
                  "Connected: the server holds the history (version 4). Warning: this login can also drop the history "
                  "(it owns the schema the history's tables are in)"}),
    ByName());

// UPDATE, DELETE, TRUNCATE and DROP of each table by a technician's login,
// and the ways around them: refused, every row kept.
struct RefusalCase {
    const char* name;
    // Prepares the case's database (set up as the guide says) and returns the technician's login.
    std::string (*prepare)(TeamServer& test, const PostgresServer& server);
    const char* rowRefusal;  // the server's words for UPDATE, DELETE and TRUNCATE
};

void PrintTo(const RefusalCase& row, std::ostream* os) { *os << row.name; }

class TechniciansRefused : public TeamServer, public testing::WithParamInterface<RefusalCase> {};

TEST_P(TechniciansRefused, EverythingButAdding) {
    const RefusalCase& row = GetParam();
    const std::string user = row.prepare(*this, server);
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(AddOneOfEach(user)) << "a technician adds";
    const std::string password = server.Password(user);
    struct Statement {
        const char* sql;  // {t}: the table
        const char* refusal;  // null: the row refusal of the case
    };
    const Statement statements[] = {
        {"UPDATE {t} SET port = 'COM9'", nullptr},
        {"DELETE FROM {t}", nullptr},
        {"TRUNCATE {t}", nullptr},
        {"DROP TABLE {t}", "must be owner of table {t}"},
        {"ALTER TABLE {t} DISABLE TRIGGER USER", "must be owner of table {t}"},
        {"ALTER TABLE {t} RENAME TO {t}_gone", "must be owner of table {t}"},
    };
    const auto named = [](std::string text, const std::string& table) {
        for (std::size_t at; (at = text.find("{t}")) != std::string::npos;) text.replace(at, 3, table);
        return text;
    };
    for (const char* table : {"visit", "write_event", "calibration", "calibration_policy"}) {
        for (const Statement& statement : statements) {
            const std::string sql = named(statement.sql, table);
            const SqlResult result = server.SqlAs(user, password, sql, database);
            EXPECT_NE(result.status, 0) << sql;
            const std::string refusal = named(statement.refusal ? statement.refusal : row.rowRefusal, table);
            EXPECT_NE(result.errors.find(refusal), std::string::npos) << sql << ": " << result.errors;
        }
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table + " WHERE port = 'COM5'"), 1) << table;
    }
    for (const char* sql : {"CREATE OR REPLACE FUNCTION history_append_only() RETURNS trigger LANGUAGE plpgsql AS"
                            " $$ BEGIN RETURN OLD; END $$",
                            "DROP FUNCTION history_append_only() CASCADE", "DELETE FROM history_version",
                            "INSERT INTO history_version (version) VALUES (99)"}) {
        EXPECT_NE(server.SqlAs(user, password, sql, database).status, 0) << sql;
    }
    EXPECT_EQ(server.Sql("SELECT string_agg(version::text, ',' ORDER BY version) FROM history_version", database).rows,
              "1,2,3,4");
}

INSTANTIATE_TEST_SUITE_P(
    Setups, TechniciansRefused,
    testing::Values(RefusalCase{"UnderTheGuidesSetup",
                                [](TeamServer&, const PostgresServer&) { return std::string("tech1"); },
                                "permission denied for table {t}"},
                    // Rights given by mistake: the triggers refuse what the rights would allow.
                    RefusalCase{"GivenEveryRightOnTheRows",
                                [](TeamServer& test, const PostgresServer& server) {
                                    const bool granted =
                                        server.Sql("GRANT ALL ON visit, write_event, calibration, calibration_policy TO tech2",
                                                   test.Database())
                                            .status == 0;
                                    return std::string(granted ? "tech2" : "");
                                },
                                "the history is append-only"},
                    RefusalCase{"AfterTheUpgradeOfTheOldSetup",
                                [](TeamServer& test, const PostgresServer&) {
                                    return std::string(test.StartEmpty() && test.MakeTheOldSetup() &&
                                                               test.UpgradeTheOldSetup()
                                                           ? "tech1"
                                                           : "");
                                },
                                "permission denied for table {t}"}),
    ByName());

// The user guide's upgrade of a server whose tables a technician's login
// made: the events stay, and the technician can only add from then on.
TEST_F(TeamServer, TheGuidesUpgradeTakesTheOldSetupsTablesFromTheTechnicians) {
    ASSERT_TRUE(StartEmpty());
    ASSERT_TRUE(MakeTheOldSetup());
    ASSERT_TRUE(AddOneOfEach("tech1")) << "today's tool on the old setup";
    {
        OdbcHistoryStore store;
        ASSERT_TRUE(store.Connect(Connection(), Password()).ok);
        EXPECT_EQ(PowersBeyondAdding(store.Powers()), (std::vector<std::string>{"change", "delete", "truncate", "drop"}));
    }
    ASSERT_TRUE(UpgradeTheOldSetup());
    EXPECT_EQ(server.Sql("SELECT DISTINCT pg_get_userbyid(relowner) FROM pg_class WHERE relnamespace = 'public'::regnamespace"
                         " UNION SELECT pg_get_userbyid(proowner) FROM pg_proc WHERE proname = 'history_append_only'",
                         database)
                  .rows,
              server.SuperUser())
        << "the tables, their indexes and sequences, and the triggers' function";
    ASSERT_TRUE(AddOneOfEach("tech1"));
    OdbcHistoryStore store;
    ASSERT_TRUE(store.Connect(Connection(), Password()).ok);
    EXPECT_EQ(PowersBeyondAdding(store.Powers()), std::vector<std::string>{});
    EXPECT_EQ(store.Visits(4711).size(), 2u);
    EXPECT_EQ(store.Writes(4711).size(), 2u);
    EXPECT_EQ(store.Calibrations(4711).size(), 2u);
    EXPECT_NE(server.SqlAs("tech1", Password(), "TRUNCATE visit", database).status, 0);
}

// How the connection is protected, as Test connection and the upload say it.
struct LinkCase {
    const char* name;
    const char* attributes;  // {ca}: the server's CA
    bool encrypted;
    const char* told;        // {ca} as above, after "...this login can only add. "
};

void PrintTo(const LinkCase& row, std::ostream* os) { *os << row.name; }

class Links : public TeamServer, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, AreToldAsTheyAre) {
    const LinkCase& row = GetParam();
    const auto filled = [this](std::string text) {
        const std::size_t at = text.find("{ca}");
        return at == std::string::npos ? text : text.replace(at, 4, server.CertificateAuthority());
    };
    OdbcHistoryStore store;
    const HistoryResult connected = store.Connect(Connection("tech1", filled(row.attributes)), Password());
    ASSERT_TRUE(connected.ok) << connected.problem;
    EXPECT_EQ(store.Link().encrypted, row.encrypted);
    if (row.encrypted) {
        EXPECT_EQ(store.Link().tlsVersion.rfind("TLSv1.", 0), 0u) << store.Link().tlsVersion;
    }
    std::string told = filled(row.told);
    const std::size_t version = told.find("{tls}");
    if (version != std::string::npos) told.replace(version, 5, store.Link().tlsVersion);
    EXPECT_EQ(ConnectionCheckText({true, connected.problem, store.ServerVersion(), store.Powers(), store.Link()}),
              "Connected: the server holds the history (version 4); this login can only add. " + told);
    HistoryUploader uploader(FileWithWrites(1), Connection("tech1", filled(row.attributes)), Password(), {});
    ASSERT_TRUE(WaitFor(uploader, UploadStatus::State::UpToDate));
    EXPECT_EQ(uploader.Status().unencrypted, !row.encrypted);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, Links,
    testing::Values(
        LinkCase{"CheckedAgainstThePlantsCa", "SSLmode=verify-full;pqopt={sslrootcert={ca}};", true,
                 "The connection is encrypted ({tls}) and the server's certificate was checked: issued for 127.0.0.1 by "
                 "the CA in {ca}."},
        LinkCase{"EncryptedUnchecked", "SSLmode=require;", true,
                 "The connection is encrypted ({tls}), but the server's certificate was not checked (SSLmode=require): "
                 "SSLmode=verify-full with the plant's CA makes sure it is the team's server."},
        LinkCase{"InClear", "", false,
                 "Warning: the connection is not encrypted, so the password and the history cross the network as they "
                 "are: add SSLmode=verify-full and the CA's file (pqopt={sslrootcert=...}) to the connection string, or "
                 "SSLmode=require where the plant has no CA of its own."}),
    ByName());

}  // namespace
