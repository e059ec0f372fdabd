#include "history/sqlite_history_store.h"

#include "history/event_id.h"
#include "history/history_location.h"
#include "history/history_schema.h"
#include "history/sqlite_statement.h"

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

void BindPlace(SqliteStatement& statement, const EventPlace& place) {
    statement.Bind(1, place.utcTime);
    statement.Bind(2, static_cast<std::int64_t>(place.utcOffsetMinutes));
    statement.Bind(3, place.user);
    statement.Bind(4, place.computer);
    statement.Bind(5, place.port);
}

EventPlace PlaceOf(const SqliteStatement& statement) {
    return {statement.Text(0), static_cast<int>(statement.Integer(1)), statement.Text(2), statement.Text(3),
            statement.Text(4)};
}

constexpr const char* PlaceColumns = "at_utc, utc_offset_minutes, user_name, computer, port";

// "serial_number = ?" or, for a transmitter without one, never the same as another's.
const char* SerialCondition(const std::optional<std::int32_t>& serial) {
    return serial ? "serial_number = ?1" : "serial_number IS NULL";
}

}  // namespace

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
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program holds the file locked";
    case SQLITE_READONLY: return "the file cannot be written";
    case SQLITE_NOTADB: return "the file is not a history database";
    case SQLITE_CORRUPT: return "the file is damaged";
    case SQLITE_CANTOPEN: return "the file cannot be opened";
    case SQLITE_IOERR: return "the file could not be read or written";
    default: return database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    }
}

HistoryResult SqliteHistoryStore::Open(const std::string& file) {
    Close();
    path = file;
    // An existing file is opened as it is: nothing is created in its place.
    const int flags = SQLITE_OPEN_READWRITE | (PathExists(file) ? 0 : SQLITE_OPEN_CREATE);
    if (const int opened = sqlite3_open_v2(file.c_str(), &database, flags, nullptr); opened != SQLITE_OK) {
        const std::string problem = ProblemText(opened);
        Close();
        return {false, problem};
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, BusyTimeoutMs);
    // Read before anything is written: a file that is no database, or a
    // damaged one, fails here and stays as it was.
    std::int64_t tables = 0;
    std::int64_t version = 0;
    int code = QueryInteger(database, "SELECT count(*) FROM sqlite_master", tables);
    if (code == SQLITE_OK) code = QueryInteger(database, "PRAGMA user_version", version);
    if (code != SQLITE_OK) {
        const std::string problem = ProblemText(code);
        Close();
        return {false, problem};
    }
    if (version == 0 && tables != 0) {
        Close();
        return {false, "the file is another program's database, not a history"};
    }
    fileVersion = static_cast<int>(version);
    if (fileVersion > HistorySchemaVersion) {
        // A newer tool's file: read, never written.
        sqlite3_close_v2(database);
        database = nullptr;
        if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            Close();
            return {false, "the file cannot be opened"};
        }
        sqlite3_busy_timeout(database, BusyTimeoutMs);
        fileVersion = static_cast<int>(version);
        writable = false;
        return {true, "the file was written by a newer version of the tool (schema " + std::to_string(version) +
                          "): it is read, and nothing is written to it"};
    }
    if (!WalJournal(database)) {
        const std::string problem = "the file cannot take a write-ahead log: " + ProblemText(sqlite3_errcode(database));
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
    if (!PathExists(file)) return {false, "there is no history file"};
    if (const int opened = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
        opened != SQLITE_OK) {
        const std::string problem = ProblemText(opened);
        Close();
        return {false, problem};
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, BusyTimeoutMs);
    std::int64_t tables = 0;
    std::int64_t version = 0;
    int code = QueryInteger(database, "SELECT count(*) FROM sqlite_master", tables);
    if (code == SQLITE_OK) code = QueryInteger(database, "PRAGMA user_version", version);
    if (code != SQLITE_OK) {
        const std::string problem = ProblemText(code);
        Close();
        return {false, problem};
    }
    if (version == 0) {
        Close();
        return {false, tables != 0 ? "the file is another program's database, not a history"
                                   : "the file holds no history"};
    }
    // A newer schema is read as Open reads a newer tool's file.
    fileVersion = static_cast<int>(version);
    writable = false;
    return {true, {}};
}

HistoryResult SqliteHistoryStore::InTransaction(const std::function<int()>& work) {
    if (!Writable()) return {false, "the history is not open for writing"};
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

int SqliteHistoryStore::InsertEvent(SqliteStatement& insert, int idIndex, const EventPlace& place, const char* kind) {
    // An event met first here gets its id here; one from elsewhere keeps its own.
    const std::string id = place.eventId.empty() ? NewEventId() : place.eventId;
    insert.Bind(idIndex, id);
    const int step = insert.Step();
    if (step != SQLITE_DONE) return step;
    SqliteStatement logged(database, "INSERT INTO event_log (event_id, kind) VALUES (?1, ?2)");
    if (!logged.Prepared()) return sqlite3_errcode(database);
    logged.Bind(1, id);
    logged.Bind(2, std::string(kind));
    const int done = logged.Step();
    return done == SQLITE_DONE ? SQLITE_OK : done;
}

HistoryResult SqliteHistoryStore::AddVisit(const VisitEvent& visit) {
    return InTransaction([this, &visit] {
        SqliteStatement insert(database,
                               "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number,"
                               " identity, firmware, output_type, probe_type, calibration_date, damping, offset_value,"
                               " slope, depth, min_value, max_value, event_id)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
        if (!insert.Prepared()) return sqlite3_errcode(database);
        BindPlace(insert, visit.place);
        insert.Bind(6, visit.serialNumber);
        insert.Bind(7, visit.identity);
        insert.Bind(8, visit.firmware);
        insert.Bind(9, visit.outputType);
        insert.Bind(10, visit.probeType);
        insert.Bind(11, visit.calibrationDate);
        insert.Bind(12, visit.damping);
        insert.Bind(13, visit.offset);
        insert.Bind(14, visit.slope);
        insert.Bind(15, visit.depth);
        insert.Bind(16, visit.min);
        insert.Bind(17, visit.max);
        return InsertEvent(insert, 18, visit.place, "visit");
    });
}

HistoryResult SqliteHistoryStore::AddWrite(const WriteEventRecord& write) {
    return InTransaction([this, &write] {
        SqliteStatement insert(database,
                               "INSERT INTO write_event (at_utc, utc_offset_minutes, user_name, computer, port,"
                               " serial_number, value_name, asked, before_value, echo, confirmed, failure, started_by, event_id)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
        if (!insert.Prepared()) return sqlite3_errcode(database);
        BindPlace(insert, write.place);
        insert.Bind(6, write.serialNumber);
        insert.Bind(7, write.value);
        insert.Bind(8, write.asked);
        insert.Bind(9, write.before);
        insert.Bind(10, write.echo);
        insert.Bind(11, static_cast<std::int64_t>(write.confirmed ? 1 : 0));
        insert.Bind(12, write.failure);
        insert.Bind(13, write.startedBy);
        return InsertEvent(insert, 14, write.place, "write");
    });
}

HistoryResult SqliteHistoryStore::AddCalibration(const CalibrationEvent& calibration) {
    return InTransaction([this, &calibration] {
        SqliteStatement insert(
            database,
            "INSERT INTO calibration (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, local_time,"
            " identity, firmware, probe_type, single_point,"
            " p1_used, p1_normal, p1_voltage, p1_judged, p1_drift, p1_noise, p1_stable, p1_hint,"
            " p2_used, p2_normal, p2_voltage, p2_judged, p2_drift, p2_noise, p2_stable, p2_hint,"
            " found_known, found_offset, found_slope, found_date, offset_left, left_offset, slope_left, left_slope,"
            " date_left, left_date, out_of_range, graded, slope_percent, quality, event_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
            " ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, ?39, ?40, ?41,"
            " ?42)");
        if (!insert.Prepared()) return sqlite3_errcode(database);
        const CalibrationRecord& record = calibration.record;
        const auto flag = [](bool value) { return static_cast<std::int64_t>(value ? 1 : 0); };
        BindPlace(insert, calibration.place);
        insert.Bind(6, static_cast<std::int64_t>(record.serialNumber));
        insert.Bind(7, record.time);
        insert.Bind(8, record.identity);
        insert.Bind(9, static_cast<std::int64_t>(record.firmware));
        insert.Bind(10, static_cast<std::int64_t>(record.probeType));
        insert.Bind(11, flag(record.singlePoint));
        for (int index = 0; index < 2; ++index) {
            const CalibrationRecord::Point& point = record.points[index];
            const int base = 12 + index * 8;
            insert.Bind(base, flag(point.used));
            insert.Bind(base + 1, static_cast<double>(point.normal));
            insert.Bind(base + 2, static_cast<double>(point.voltage));
            insert.Bind(base + 3, flag(point.judged));
            insert.Bind(base + 4, point.drift);
            insert.Bind(base + 5, point.noise);
            insert.Bind(base + 6, flag(point.stable));
            insert.Bind(base + 7, point.hint);
        }
        insert.Bind(28, flag(record.foundKnown));
        insert.Bind(29, static_cast<double>(record.foundOffset));
        insert.Bind(30, static_cast<double>(record.foundSlope));
        insert.Bind(31, static_cast<std::int64_t>(record.foundDate));
        insert.Bind(32, flag(record.offsetLeft));
        insert.Bind(33, static_cast<double>(record.leftOffset));
        insert.Bind(34, flag(record.slopeLeft));
        insert.Bind(35, static_cast<double>(record.leftSlope));
        insert.Bind(36, flag(record.dateLeft));
        insert.Bind(37, static_cast<std::int64_t>(record.leftDate));
        insert.Bind(38, flag(record.outOfRange));
        insert.Bind(39, flag(record.graded));
        insert.Bind(40, record.slopePercent);
        insert.Bind(41, record.quality);
        return InsertEvent(insert, 42, calibration.place, "calibration");
    });
}

std::vector<TransmitterSummary> SqliteHistoryStore::Transmitters() {
    std::vector<TransmitterSummary> transmitters;
    if (database == nullptr) return transmitters;
    // A transmitter without a serial number is each visit on its own.
    SqliteStatement query(
        database,
        "SELECT v.serial_number, v.identity, v.probe_type, v.at_utc,"
        " (SELECT max(c.at_utc) FROM calibration c WHERE c.serial_number = v.serial_number),"
        " (SELECT count(*) FROM visit w WHERE w.serial_number = v.serial_number)"
        " FROM visit v WHERE v.serial_number IS NOT NULL AND v.id = (SELECT max(x.id) FROM visit x WHERE x.serial_number = v.serial_number)"
        " UNION ALL SELECT NULL, identity, probe_type, at_utc, NULL, 1 FROM visit WHERE serial_number IS NULL"
        " ORDER BY 4 DESC");
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        transmitters.push_back({query.Optional<std::int32_t>(0), query.Text(1), query.Optional<std::uint8_t>(2),
                                query.Text(3), query.Text(4), static_cast<int>(query.Integer(5))});
    }
    return transmitters;
}

std::vector<VisitEvent> SqliteHistoryStore::Visits(std::optional<std::int32_t> serialNumber) {
    std::vector<VisitEvent> visits;
    if (database == nullptr) return visits;
    const std::string sql = std::string("SELECT ") + PlaceColumns +
                            ", serial_number, identity, firmware, output_type, probe_type, calibration_date, damping,"
                            " offset_value, slope, depth, min_value, max_value, event_id FROM visit WHERE " +
                            SerialCondition(serialNumber) + " ORDER BY id DESC";
    SqliteStatement query(database, sql.c_str());
    if (serialNumber) query.Bind(1, static_cast<std::int64_t>(*serialNumber));
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        VisitEvent visit;
        visit.place = PlaceOf(query);
        visit.serialNumber = query.Optional<std::int32_t>(5);
        visit.identity = query.Optional<std::string>(6);
        visit.firmware = query.Optional<std::uint16_t>(7);
        visit.outputType = query.Optional<std::uint8_t>(8);
        visit.probeType = query.Optional<std::uint8_t>(9);
        visit.calibrationDate = query.Optional<std::uint32_t>(10);
        visit.damping = query.Optional<std::uint8_t>(11);
        visit.offset = query.Optional<float>(12);
        visit.slope = query.Optional<float>(13);
        visit.depth = query.Optional<float>(14);
        visit.min = query.Optional<float>(15);
        visit.max = query.Optional<float>(16);
        visit.place.eventId = query.Text(17);
        visits.push_back(visit);
    }
    return visits;
}

std::vector<WriteEventRecord> SqliteHistoryStore::Writes(std::optional<std::int32_t> serialNumber) {
    std::vector<WriteEventRecord> writes;
    if (database == nullptr) return writes;
    const std::string sql = std::string("SELECT ") + PlaceColumns +
                            ", serial_number, value_name, asked, before_value, echo, confirmed, failure, started_by, event_id"
                            " FROM write_event WHERE " +
                            SerialCondition(serialNumber) + " ORDER BY id DESC";
    SqliteStatement query(database, sql.c_str());
    if (serialNumber) query.Bind(1, static_cast<std::int64_t>(*serialNumber));
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        writes.push_back({PlaceOf(query), query.Optional<std::int32_t>(5), query.Text(6), query.Text(7), query.Text(8),
                          query.Text(9), query.Integer(10) != 0, query.Text(11), query.Text(12)});
        writes.back().place.eventId = query.Text(13);
    }
    return writes;
}

std::vector<CalibrationEvent> SqliteHistoryStore::Calibrations(std::optional<std::int32_t> serialNumber) {
    std::vector<CalibrationEvent> calibrations;
    if (database == nullptr) return calibrations;
    const std::string sql =
        std::string("SELECT ") + PlaceColumns +
        ", serial_number, local_time, identity, firmware, probe_type, single_point,"
        " p1_used, p1_normal, p1_voltage, p1_judged, p1_drift, p1_noise, p1_stable, p1_hint,"
        " p2_used, p2_normal, p2_voltage, p2_judged, p2_drift, p2_noise, p2_stable, p2_hint,"
        " found_known, found_offset, found_slope, found_date, offset_left, left_offset, slope_left, left_slope,"
        " date_left, left_date, out_of_range, graded, slope_percent, quality, event_id FROM calibration WHERE " +
        SerialCondition(serialNumber) + " ORDER BY id DESC";
    SqliteStatement query(database, sql.c_str());
    if (serialNumber) query.Bind(1, static_cast<std::int64_t>(*serialNumber));
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        CalibrationEvent event;
        event.place = PlaceOf(query);
        CalibrationRecord& record = event.record;
        record.serialNumber = static_cast<std::int32_t>(query.Integer(5));
        record.time = query.Text(6);
        record.identity = query.Text(7);
        record.firmware = static_cast<std::uint16_t>(query.Integer(8));
        record.probeType = static_cast<std::uint8_t>(query.Integer(9));
        record.singlePoint = query.Integer(10) != 0;
        for (int index = 0; index < 2; ++index) {
            const int base = 11 + index * 8;
            CalibrationRecord::Point& point = record.points[index];
            point.used = query.Integer(base) != 0;
            point.normal = static_cast<float>(query.Real(base + 1));
            point.voltage = static_cast<float>(query.Real(base + 2));
            point.judged = query.Integer(base + 3) != 0;
            point.drift = query.Real(base + 4);
            point.noise = query.Real(base + 5);
            point.stable = query.Integer(base + 6) != 0;
            point.hint = query.Text(base + 7);
        }
        record.foundKnown = query.Integer(27) != 0;
        record.foundOffset = static_cast<float>(query.Real(28));
        record.foundSlope = static_cast<float>(query.Real(29));
        record.foundDate = static_cast<std::uint32_t>(query.Integer(30));
        record.offsetLeft = query.Integer(31) != 0;
        record.leftOffset = static_cast<float>(query.Real(32));
        record.slopeLeft = query.Integer(33) != 0;
        record.leftSlope = static_cast<float>(query.Real(34));
        record.dateLeft = query.Integer(35) != 0;
        record.leftDate = static_cast<std::uint32_t>(query.Integer(36));
        record.outOfRange = query.Integer(37) != 0;
        record.graded = query.Integer(38) != 0;
        record.slopePercent = query.Real(39);
        record.quality = query.Text(40);
        event.place.eventId = query.Text(41);
        calibrations.push_back(event);
    }
    return calibrations;
}

std::vector<WaitingEvent> SqliteHistoryStore::WaitingEvents(std::size_t limit) {
    std::vector<WaitingEvent> waiting;
    if (database == nullptr) return waiting;
    SqliteStatement query(database,
                          "SELECT seq, event_id, kind FROM event_log WHERE event_id NOT IN (SELECT event_id FROM uploaded)"
                          " ORDER BY seq LIMIT ?1");
    query.Bind(1, static_cast<std::int64_t>(limit));
    while (query.Prepared() && query.Step() == SQLITE_ROW) {
        waiting.push_back({query.Integer(0), query.Text(1), query.Text(2)});
    }
    return waiting;
}

std::size_t SqliteHistoryStore::WaitingCount() {
    std::int64_t count = 0;
    if (database == nullptr) return 0;
    QueryInteger(database, "SELECT count(*) FROM event_log WHERE event_id NOT IN (SELECT event_id FROM uploaded)", count);
    return static_cast<std::size_t>(count);
}

HistoryResult SqliteHistoryStore::MarkUploaded(const std::string& eventId, const std::string& atUtc) {
    return InTransaction([this, &eventId, &atUtc] {
        SqliteStatement insert(database, "INSERT OR IGNORE INTO uploaded (event_id, at_utc) VALUES (?1, ?2)");
        if (!insert.Prepared()) return sqlite3_errcode(database);
        insert.Bind(1, eventId);
        insert.Bind(2, atUtc);
        const int step = insert.Step();
        return step == SQLITE_DONE ? SQLITE_OK : step;
    });
}
