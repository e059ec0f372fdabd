#include "history/sqlite_history_store.h"

#include "history/event_id.h"
#include "history/history_location.h"
#include "history/history_rows.h"
#include "history/history_schema.h"
#include "history/sqlite_statement.h"
#include "language/translation.h"

#include <sqlite3.h>


namespace {

// The first column of the first row of `sql` as a number, or the error.
int QueryInteger(sqlite3* database, const char* sql, std::int64_t& value) {
    SqliteStatement statement(database, sql);
    if (!statement.Prepared()) return sqlite3_errcode(database);
    const int step = statement.Step();
    if (step == SQLITE_ROW) value = statement.Integer(0);
    return step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
}

// Sets the write-ahead log; the statement ends before anything else runs.
bool WalJournal(sqlite3* database) {
    SqliteStatement journal(database, "PRAGMA journal_mode=WAL");
    return journal.Prepared() && journal.Step() == SQLITE_ROW && journal.Text(0) == "wal";
}

}  // namespace

// Binds the parameters of a statement in order.
struct SqliteBinder {
    SqliteStatement& statement;
    int next = 1;
    template <typename T>
    void operator()(const T& value) {
        statement.Bind(next++, value);
    }
};


SqliteHistoryStore::~SqliteHistoryStore() {
    Close();
}

void SqliteHistoryStore::Close() {
    if (database != nullptr) sqlite3_close_v2(database);
    database = nullptr;
    writable = false;
    fileVersion = 0;
}

std::string SqliteHistoryStore::ProblemText(int code) const {
    switch (code & 0xFF) {
    // TRANSLATORS: why the service history's file cannot be used, after its name.
    case SQLITE_FULL: return Tr("the disk is full");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Tr("another program holds the file locked");
    case SQLITE_READONLY: return Tr("the file cannot be written");
    case SQLITE_NOTADB: return Tr("the file is not a history database");
    case SQLITE_CORRUPT: return Tr("the file is damaged");
    case SQLITE_CANTOPEN: return Tr("the file cannot be opened");
    case SQLITE_IOERR: return Tr("the file could not be read or written");
    default: return database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    }
}

HistoryResult SqliteHistoryStore::OpenAndRead(const std::string& file, int flags, std::int64_t& tables,
                                              std::int64_t& version) {
    if (const int opened = sqlite3_open_v2(file.c_str(), &database, flags, nullptr); opened != SQLITE_OK) {
        const std::string problem = ProblemText(opened);
        Close();
        return {false, problem};
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, BusyTimeoutMs);
    int code = QueryInteger(database, "SELECT count(*) FROM sqlite_master", tables);
    if (code == SQLITE_OK) code = QueryInteger(database, "PRAGMA user_version", version);
    if (code != SQLITE_OK) {
        const std::string problem = ProblemText(code);
        Close();
        return {false, problem};
    }
    return {true, {}};
}

HistoryResult SqliteHistoryStore::Open(const std::string& file) {
    Close();
    path = file;
    // An existing file is opened as it is: nothing is created in its place.
    const int flags = SQLITE_OPEN_READWRITE | (PathExists(file) ? 0 : SQLITE_OPEN_CREATE);
    // Read before anything is written: a file that is no database, or a
    // damaged one, fails here and stays as it was.
    std::int64_t tables = 0;
    std::int64_t version = 0;
    if (const HistoryResult read = OpenAndRead(file, flags, tables, version); !read.ok) return read;
    if (version == 0 && tables != 0) {
        Close();
        return {false, Tr("the file is another program's database, not a history")};
    }
    fileVersion = static_cast<int>(version);
    if (fileVersion > HistorySchemaVersion) {
        // A newer tool's file: read, never written.
        sqlite3_close_v2(database);
        database = nullptr;
        if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            Close();
            return {false, Tr("the file cannot be opened")};
        }
        sqlite3_busy_timeout(database, BusyTimeoutMs);
        fileVersion = static_cast<int>(version);
        writable = false;
        return {true, Formatted(Tr("the file was written by a newer version of the tool (schema %lld): it is read, and "
                                   "nothing is written to it"),
                                static_cast<long long>(version))};
    }
    if (!WalJournal(database)) {
        const std::string problem =
            Formatted(Tr("the file cannot take a write-ahead log: %s"), ProblemText(sqlite3_errcode(database)).c_str());
        Close();
        return {false, problem};
    }
    sqlite3_exec(database, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    writable = true;
    const HistoryResult migrated = Migrate();
    if (!migrated.ok) Close();
    return migrated;
}

HistoryResult SqliteHistoryStore::OpenForReading(const std::string& file) {
    Close();
    path = file;
    if (!PathExists(file)) return {false, Tr("there is no history file")};
    std::int64_t tables = 0;
    std::int64_t version = 0;
    if (const HistoryResult read = OpenAndRead(file, SQLITE_OPEN_READONLY, tables, version); !read.ok) return read;
    if (version == 0) {
        Close();
        return {false, tables != 0 ? Tr("the file is another program's database, not a history")
                                   : Tr("the file holds no history")};
    }
    // A newer schema is read as Open reads a newer tool's file.
    fileVersion = static_cast<int>(version);
    writable = false;
    return {true, {}};
}

HistoryResult SqliteHistoryStore::InTransaction(const std::function<int()>& work) {
    if (!Writable()) return {false, Tr("the history is not open for writing")};
    int code = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = work();
    if (code == SQLITE_OK) code = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return {true, {}};
    const std::string problem = ProblemText(code);
    // Nothing of a failed event stays.
    if (sqlite3_get_autocommit(database) == 0) sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    return {false, problem};
}

HistoryResult SqliteHistoryStore::Migrate() {
    for (int version = fileVersion; version < HistorySchemaVersion; ++version) {
        const HistoryResult step = InTransaction([this, version] {
            const std::string sql = MigrationSql(version, FileDialect);
            const int code = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
            if (code != SQLITE_OK) return code;
            const std::string set = "PRAGMA user_version=" + std::to_string(version + 1);
            return sqlite3_exec(database, set.c_str(), nullptr, nullptr, nullptr);
        });
        if (!step.ok) return step;
        fileVersion = version + 1;
    }
    return {true, {}};
}

int SqliteHistoryStore::InsertEvent(const char* sql, const EventPlace& place, const char* kind,
                                    const std::function<void(SqliteBinder&, const std::string&)>& bind) {
    // An event met first here gets its id here; one from elsewhere keeps its own.
    const std::string id = place.eventId.empty() ? NewEventId() : place.eventId;
    {
        // Finalized before the log's statement runs: finalizing it after would
        // clear that statement's error message.
        SqliteStatement insert(database, sql);
        if (!insert.Prepared()) return sqlite3_errcode(database);
        SqliteBinder binder{insert};
        bind(binder, id);
        const int step = insert.Step();
        if (step != SQLITE_DONE) return step;
    }
    // A demonstration's event is logged as one that never waits for a server.
    SqliteStatement logged(database, "INSERT INTO event_log (event_id, kind, demonstration) VALUES (?1, ?2, ?3)");
    if (!logged.Prepared()) return sqlite3_errcode(database);
    logged.Bind(1, id);
    logged.Bind(2, std::string(kind));
    logged.Bind(3, static_cast<std::int64_t>(place.demonstration ? 1 : 0));
    const int done = logged.Step();
    return done == SQLITE_DONE ? SQLITE_OK : done;
}

int SqliteHistoryStore::Insert(const VisitEvent& visit) {
    return InsertEvent(history_rows::InsertVisit, visit.place, "visit",
                       [&visit](SqliteBinder& bind, const std::string& id) { history_rows::BindVisit(bind, visit, id); });
}

int SqliteHistoryStore::Insert(const WriteEventRecord& write) {
    return InsertEvent(history_rows::InsertWrite, write.place, "write",
                       [&write](SqliteBinder& bind, const std::string& id) { history_rows::BindWrite(bind, write, id); });
}

int SqliteHistoryStore::Insert(const CalibrationEvent& calibration) {
    return InsertEvent(history_rows::InsertCalibration, calibration.place, "calibration",
                       [&calibration](SqliteBinder& bind, const std::string& id) {
                           history_rows::BindCalibration(bind, calibration, id);
                       });
}

int SqliteHistoryStore::Insert(const PolicyChangeEvent& change) {
    return InsertEvent(history_rows::InsertPolicyChange, change.place, "policy",
                       [&change](SqliteBinder& bind, const std::string& id) {
                           history_rows::BindPolicyChange(bind, change, id);
                       });
}

HistoryResult SqliteHistoryStore::AddVisit(const VisitEvent& visit) {
    return InTransaction([this, &visit] { return Insert(visit); });
}

HistoryResult SqliteHistoryStore::AddWrite(const WriteEventRecord& write) {
    return InTransaction([this, &write] { return Insert(write); });
}

HistoryResult SqliteHistoryStore::AddCalibration(const CalibrationEvent& calibration) {
    return InTransaction([this, &calibration] { return Insert(calibration); });
}

HistoryResult SqliteHistoryStore::AddEvents(const std::vector<KeptEvent>& events) {
    if (events.empty()) return {true, {}};
    // One commit, one flush to the disk, for the whole action.
    return InTransaction([this, &events] {
        for (const KeptEvent& event : events) {
            const int code = std::visit([this](const auto& kept) { return Insert(kept); }, event);
            if (code != SQLITE_OK) return code;
        }
        return SQLITE_OK;
    });
}

HistoryResult SqliteHistoryStore::AddPolicyChange(const PolicyChangeEvent& change) {
    return InTransaction([this, &change] { return Insert(change); });
}

HistoryResult SqliteHistoryStore::AddServersPolicyChange(const PolicyChangeEvent& change) {
    if (change.place.eventId.empty()) return {false, Tr("a change from the server has an id")};
    return InTransaction([this, &change] {
        const int inserted = Insert(change);
        if (inserted != SQLITE_OK) return inserted;
        SqliteStatement held(database, "INSERT OR IGNORE INTO uploaded (event_id, at_utc) VALUES (?1, ?2)");
        if (!held.Prepared()) return sqlite3_errcode(database);
        held.Bind(1, change.place.eventId);
        held.Bind(2, EventPlaceNow("").utcTime);
        const int step = held.Step();
        return step == SQLITE_DONE ? SQLITE_OK : step;
    });
}

std::vector<TransmitterSummary> SqliteHistoryStore::Transmitters() {
    std::vector<TransmitterSummary> transmitters;
    if (database == nullptr) return transmitters;
    SqliteStatement query(database, history_rows::SelectTransmitters);
    while (query.Prepared() && query.Step() == SQLITE_ROW) transmitters.push_back(history_rows::TransmitterOf(query));
    return transmitters;
}

template <typename Event>
std::vector<Event> SqliteHistoryStore::Events(const char* select, std::optional<std::int32_t> serialNumber,
                                              Event (*of)(const SqliteStatement&)) {
    std::vector<Event> events;
    if (database == nullptr) return events;
    const std::string sql = select + history_rows::OfSerial(serialNumber);
    SqliteStatement query(database, sql.c_str());
    if (serialNumber) query.Bind(1, static_cast<std::int64_t>(*serialNumber));
    while (query.Prepared() && query.Step() == SQLITE_ROW) events.push_back(of(query));
    return events;
}

std::vector<VisitEvent> SqliteHistoryStore::Visits(std::optional<std::int32_t> serialNumber) {
    return Events(history_rows::SelectVisits, serialNumber, &history_rows::VisitOf<SqliteStatement>);
}

std::vector<WriteEventRecord> SqliteHistoryStore::Writes(std::optional<std::int32_t> serialNumber) {
    return Events(history_rows::SelectWrites, serialNumber, &history_rows::WriteOf<SqliteStatement>);
}

std::vector<CalibrationEvent> SqliteHistoryStore::Calibrations(std::optional<std::int32_t> serialNumber) {
    return Events(history_rows::SelectCalibrations, serialNumber, &history_rows::CalibrationOf<SqliteStatement>);
}

std::vector<PolicyChangeEvent> SqliteHistoryStore::PolicyRows(const std::string& sql) {
    std::vector<PolicyChangeEvent> changes;
    if (database == nullptr) return changes;
    // A file of a schema before the policy has no such table: the defaults apply.
    SqliteStatement query(database, sql.c_str());
    while (query.Prepared() && query.Step() == SQLITE_ROW) changes.push_back(history_rows::PolicyChangeOf(query));
    return changes;
}

std::vector<PolicyChangeEvent> SqliteHistoryStore::PolicyChanges() {
    return PolicyRows(std::string(history_rows::SelectPolicyChanges) + history_rows::PolicyChangesNewestFirst);
}

std::optional<PolicyChangeEvent> SqliteHistoryStore::NewestPolicyChange() {
    std::vector<PolicyChangeEvent> newest = PolicyRows(history_rows::SelectNewestPolicyChange);
    if (newest.empty()) return std::nullopt;
    return newest.front();
}

std::vector<std::string> SqliteHistoryStore::PolicyChangeIds() {
    std::vector<std::string> ids;
    if (database == nullptr) return ids;
    SqliteStatement query(database, "SELECT event_id FROM calibration_policy");
    while (query.Prepared() && query.Step() == SQLITE_ROW) ids.push_back(query.Text(0));
    return ids;
}

std::vector<WaitingEvent> SqliteHistoryStore::WaitingEvents(std::size_t limit) {
    std::vector<WaitingEvent> waiting;
    if (database == nullptr) return waiting;
    SqliteStatement query(database,
                          "SELECT seq, event_id, kind FROM event_log WHERE demonstration = 0"
                          " AND event_id NOT IN (SELECT event_id FROM uploaded) ORDER BY seq LIMIT ?1");
    query.Bind(1, static_cast<std::int64_t>(limit));
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        waiting.push_back({query.Integer(0), query.Text(1), query.Text(2)});
    }
    return waiting;
}

std::size_t SqliteHistoryStore::WaitingCount() {
    std::int64_t count = 0;
    if (database == nullptr) return 0;
    QueryInteger(database,
                 "SELECT count(*) FROM event_log WHERE demonstration = 0 AND event_id NOT IN (SELECT event_id FROM uploaded)",
                 count);
    return static_cast<std::size_t>(count);
}

std::optional<KeptEvent> SqliteHistoryStore::EventOf(const WaitingEvent& waiting) {
    if (database == nullptr) return std::nullopt;
    const char* select = waiting.kind == "visit"    ? history_rows::SelectVisits
                         : waiting.kind == "write"  ? history_rows::SelectWrites
                         : waiting.kind == "policy" ? history_rows::SelectPolicyChanges
                                                    : history_rows::SelectCalibrations;
    const std::string sql = std::string(select) + " WHERE event_id = ?";
    SqliteStatement query(database, sql.c_str());
    query.Bind(1, waiting.eventId);
    if (!query.Prepared() || query.Step() != SQLITE_ROW) return std::nullopt;
    if (waiting.kind == "visit") return history_rows::VisitOf(query);
    if (waiting.kind == "write") return history_rows::WriteOf(query);
    if (waiting.kind == "policy") return history_rows::PolicyChangeOf(query);
    return history_rows::CalibrationOf(query);
}

HistoryResult SqliteHistoryStore::MarkUploaded(const std::vector<std::string>& eventIds, const std::string& atUtc) {
    if (eventIds.empty()) return {true, {}};
    return InTransaction([this, &eventIds, &atUtc] {
        for (const std::string& eventId : eventIds) {
            SqliteStatement insert(database, "INSERT OR IGNORE INTO uploaded (event_id, at_utc) VALUES (?1, ?2)");
            if (!insert.Prepared()) return sqlite3_errcode(database);
            insert.Bind(1, eventId);
            insert.Bind(2, atUtc);
            const int step = insert.Step();
            if (step != SQLITE_DONE) return step;
        }
        return SQLITE_OK;
    });
}
