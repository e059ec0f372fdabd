#include "history/odbc_history_store.h"

#include "history/event_id.h"
#include "history/history_rows.h"
#include "history/history_schema.h"
#include "history/odbc_statement.h"
#include "history/utf16_text.h"
#include "language/translation.h"

namespace {

// Binds the parameters of a statement in order.
struct OdbcBinder {
    OdbcStatement& statement;
    template <typename T>
    void operator()(const T& value) {
        statement.Bind(value);
    }
};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// psqlODBC's TCP keepalive (its own keys, on Windows too), unless the
// string sets it: a link that died under an idle connection fails its
// socket within about 15 s instead of holding a call for good. A host that
// still answers for its stopped server is the uploader's watch's to notice.
ConnectionString WithKeepalive(ConnectionString string) {
    if (!string.Value("KeepaliveTime")) string.attributes.emplace_back("KeepaliveTime", "5");
    if (!string.Value("KeepaliveInterval")) string.attributes.emplace_back("KeepaliveInterval", "1");
    return string;
}

bool ConnectionLost(const std::string& state) {
    return state.rfind("08", 0) == 0 || state == "HYT00" || state == "HYT01";
}

// libpq's words for a certificate that failed sslmode's check, or for a CA's file it could not use.
bool CertificateRefused(const std::string& text) {
    return Contains(text, "certificate verify failed") || Contains(text, "root certificate file") ||
           Contains(text, "does not match host name") || Contains(text, "could not read root certificate");
}

// The driver's text from libpq's reason on: "SSL error: certificate verify failed".
std::string CertificateDetail(const std::string& text) {
    const std::size_t failed = text.find("failed: ");
    std::string detail = failed == std::string::npos ? text : text.substr(failed + 8);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    return detail;
}

// The server's message alone: psqlODBC's text is "ERROR: WORDS;\nError while executing the query".
std::string ServerWords(const std::string& text) {
    const std::size_t error = text.find("ERROR: ");
    std::string words = error == std::string::npos ? text : text.substr(error + 7);
    words = words.substr(0, words.find('\n'));
    while (!words.empty() && (words.back() == ' ' || words.back() == ';')) words.pop_back();
    return words;
}

// Every column 0 or 1 but the last, each of the four tables of the history:
// superuser; owner (or a member of the owner's role) of any table, of the
// schema, of the triggers' function; UPDATE, DELETE, TRUNCATE rights on any;
// an enabled trigger of that function refusing a row's UPDATE, a row's DELETE
// and a TRUNCATE on every one (pg_trigger.tgtype: 1 a row's, 8 DELETE, 16
// UPDATE, 32 TRUNCATE); this connection encrypted, and its TLS version.
constexpr const char* PowersAndLinkSql = R"(SELECT r.rolsuper::int,
  bool_or(pg_has_role(c.relowner, 'MEMBER'))::int,
  bool_or(pg_has_role(n.nspowner, 'MEMBER'))::int,
  coalesce(bool_or(pg_has_role(p.proowner, 'MEMBER')), false)::int,
  bool_or(has_table_privilege(c.oid, 'UPDATE'))::int,
  bool_or(has_table_privilege(c.oid, 'DELETE'))::int,
  bool_or(has_table_privilege(c.oid, 'TRUNCATE'))::int,
  bool_and(EXISTS (SELECT FROM pg_trigger t WHERE t.tgrelid = c.oid AND t.tgfoid = p.oid AND t.tgenabled <> 'D'
                   AND t.tgtype & 17 = 17))::int,
  bool_and(EXISTS (SELECT FROM pg_trigger t WHERE t.tgrelid = c.oid AND t.tgfoid = p.oid AND t.tgenabled <> 'D'
                   AND t.tgtype & 9 = 9))::int,
  bool_and(EXISTS (SELECT FROM pg_trigger t WHERE t.tgrelid = c.oid AND t.tgfoid = p.oid AND t.tgenabled <> 'D'
                   AND t.tgtype & 33 = 32))::int,
  coalesce((SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()), false)::int,
  (SELECT version FROM pg_stat_ssl WHERE pid = pg_backend_pid())
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
  JOIN pg_roles r ON r.rolname = current_user
  LEFT JOIN pg_proc p ON p.oid = to_regprocedure('history_append_only()')
WHERE c.oid IN (to_regclass('visit'), to_regclass('write_event'), to_regclass('calibration'),
                to_regclass('calibration_policy'))
GROUP BY r.rolsuper)";

}  // namespace

std::string ServerProblemText(ServerProblem problem, const std::string& driver, const std::string& detail) {
    const char* said = detail.c_str();
    switch (problem) {
    case ServerProblem::None: return {};
    // TRANSLATORS: why the team server's history cannot be used; a %s after
    // "(" or ":" is the driver's or the server's own text, in its language.
    case ServerProblem::Unreachable: return Formatted(Tr("the server cannot be reached: %s"), said);
    case ServerProblem::WrongPassword: return Tr("the server refused the user name or the password");
    case ServerProblem::DriverMissing:
        // TRANSLATORS: %s is the driver's name as the connection string has it.
        return Formatted(Tr("the ODBC driver \"%s\" is not installed on this PC. For a PostgreSQL server install "
                            "psqlODBC (the PostgreSQL ODBC driver, from postgresql.org's download page for ODBC, "
                            "psqlodbc_x64.msi or psqlodbc_x86.msi as Windows is 64- or 32-bit); an administrator can tell "
                            "which driver the team uses"),
                         driver.c_str());
    case ServerProblem::BadConnectionString: return Formatted(Tr("the connection string is wrong: %s"), said);
    case ServerProblem::NewerSchema:
        return Tr("the server's history was made by a newer version of the tool: it is read, and nothing is added to it");
    case ServerProblem::NotSetUp:
        // TRANSLATORS: %s says what the server lacks: "the server holds no history yet".
        return Formatted(Tr("%s: an administrator sets the server up with team-server.sql, which comes with the tool "
                            "(the user guide's \"The team server\" says how); the tool makes no tables there itself"),
                         said);
    case ServerProblem::NotAllowed:
        return Formatted(Tr("this login may not read the server's history (%s): an administrator makes it a login of "
                            "the role vq8_technician"),
                         said);
    case ServerProblem::CertificateRefused:
        return Formatted(Tr("the server's certificate did not pass the check the connection string asks for (%s): check "
                            "the CA's file (pqopt={sslrootcert=...}) and that Server= is the name the certificate was "
                            "issued for; the password was not sent"),
                         said);
    case ServerProblem::Failed: return Formatted(Tr("the server said: %s"), said);
    }
    return detail;
}

OdbcHistoryStore::~OdbcHistoryStore() {
    Disconnect();
}

void OdbcHistoryStore::Disconnect() {
    if (connection != nullptr) {
        SQLDisconnect(connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
    }
    if (environment != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, environment);
    connection = nullptr;
    environment = nullptr;
    writable = false;
}

HistoryResult OdbcHistoryStore::Lost(const std::string& state, const std::string& text) {
    Disconnect();
    problem = ServerProblem::Unreachable;
    // TRANSLATORS: the first %s is the ODBC state ("08S01"), the second the driver's text.
    return {false, Formatted(Tr("the connection to the server was lost (%s): %s"), state.c_str(), text.c_str())};
}

HistoryResult OdbcHistoryStore::Connect(const ConnectionString& string, const std::string& password) {
    Disconnect();
    driverName = string.Value("Driver").value_or(string.Value("DSN").value_or(""));
    link = AskedLink(string);
    powers = {};
    problem = ServerProblem::Failed;
    if (!OdbcOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        environment = nullptr;
        return {false, Tr("ODBC is not available on this PC")};
    }
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!OdbcOk(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
        connection = nullptr;
        Disconnect();
        return {false, Tr("ODBC is not available on this PC")};
    }
    // Without it a server that accepts and never answers holds the connect for ever.
    SQLSetConnectAttrW(connection, SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(LoginTimeoutSeconds)), 0);
    SQLSetConnectAttrW(connection, SQL_ATTR_CONNECTION_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(QueryTimeoutSeconds)), 0);
    std::u16string text = Utf16Of(ConnectText(WithKeepalive(string), password)).value_or(std::u16string());
    SQLWCHAR done[1024]{};
    SQLSMALLINT doneLength = 0;
    const SQLRETURN connected =
        SQLDriverConnectW(connection, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLSMALLINT>(text.size()),
                          done, 1024, &doneLength, SQL_DRIVER_NOPROMPT);
    // The password's copy goes as soon as it is used.
    for (char16_t& c : text) c = u'\0';
    if (!OdbcOk(connected)) {
        const OdbcError error = OdbcErrorOf(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        connection = nullptr;
        Disconnect();
        if (error.state == "IM002" || error.state == "IM003" || Contains(error.text, "Can't open lib") ||
            Contains(error.text, "Data source name not found")) {
            problem = ServerProblem::DriverMissing;
        } else if (error.state == "28P01" || error.state == "28000" || Contains(error.text, "password authentication") ||
                   Contains(error.text, "authentication failed")) {
            problem = ServerProblem::WrongPassword;
        } else if (CertificateRefused(error.text)) {
            problem = ServerProblem::CertificateRefused;
            return {false, ServerProblemText(problem, driverName, CertificateDetail(error.text))};
        } else {
            problem = ServerProblem::Unreachable;
        }
        return {false, ServerProblemText(problem, driverName, error.state + " " + error.text)};
    }
    SQLSetConnectAttrW(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    writable = true;
    problem = ServerProblem::None;
    const HistoryResult inspected = Inspect();
    if (!inspected.ok && Connected()) {
        if (problem == ServerProblem::None) problem = ServerProblem::Failed;
    }
    return inspected;
}

HistoryResult OdbcHistoryStore::InTransaction(const std::function<bool(std::string& failure)>& work) {
    if (connection == nullptr) return {false, Tr("not connected to the server")};
    std::string failure;
    if (work(failure) && OdbcOk(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT))) return {true, {}};
    if (failure.empty()) {
        const OdbcError error = OdbcErrorOf(SQL_HANDLE_DBC, connection);
        failure = error.state + " " + error.text;
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    if (ConnectionLost(failure.substr(0, 5))) return Lost(failure.substr(0, 5), failure.substr(failure.size() > 6 ? 6 : 0));
    return {false, failure};
}

HistoryResult OdbcHistoryStore::Unusable(ServerProblem why, const std::string& detail) {
    Disconnect();
    problem = why;
    return {false, ServerProblemText(why, driverName, detail)};
}

HistoryResult OdbcHistoryStore::Inspect() {
    // The version a server holds is the highest row of history_version; the
    // tables are the administrator's, so a technician's login never makes
    // or alters any, whatever it may do. Each statement goes before a
    // failure drops the connection under it.
    serverVersion = 0;
    bool read = false;
    OdbcError error;
    {
        OdbcStatement query(connection, QueryTimeoutSeconds);
        read = query.Run("SELECT max(version) FROM history_version") && query.Fetch();
        if (read && !query.IsNull(0)) serverVersion = static_cast<int>(query.Integer(0));
        error = query.Error();
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    if (!read) {
        if (ConnectionLost(error.state)) return Lost(error.state, error.text);
        if (error.state == "42501" || Contains(error.text, "permission denied")) {
            return Unusable(ServerProblem::NotAllowed, ServerWords(error.text));
        }
        if (error.state != "42P01" && !Contains(error.text, "does not exist")) {
            problem = ServerProblem::Failed;
            return {false, ServerProblemText(problem, driverName, error.state + " " + error.text)};
        }
    }
    if (serverVersion == 0) return Unusable(ServerProblem::NotSetUp, Tr("the server holds no history yet"));
    if (serverVersion < HistorySchemaVersion) {
        return Unusable(ServerProblem::NotSetUp,
                        Formatted(Tr("the server's history is of an older version of the tool (%d)"), serverVersion));
    }
    {
        OdbcStatement query(connection, QueryTimeoutSeconds);
        read = query.Run(PowersAndLinkSql) && query.Fetch();
        error = query.Error();
        if (read) {
            bool* const flags[] = {&powers.superuser,     &powers.ownsTables,      &powers.ownsSchema,
                                   &powers.ownsFunction,  &powers.mayUpdate,       &powers.mayDelete,
                                   &powers.mayTruncate,   &powers.updateRefused,   &powers.deleteRefused,
                                   &powers.truncateRefused, &link.encrypted};
            int column = 0;
            for (bool* flag : flags) {
                *flag = !query.IsNull(column) && query.Integer(column) != 0;
                ++column;
            }
            link.tlsVersion = query.IsNull(column) ? "" : query.Text(column);
        }
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    if (!read) {
        if (ConnectionLost(error.state)) return Lost(error.state, error.text);
        problem = ServerProblem::Failed;
        return {false, ServerProblemText(problem, driverName, error.state + " " + error.text)};
    }
    if (serverVersion > HistorySchemaVersion) {
        writable = false;
        problem = ServerProblem::NewerSchema;
        return {true, ServerProblemText(problem, driverName, {})};
    }
    return {true, {}};
}

template <typename Event, typename BindEvent>
bool OdbcHistoryStore::InsertEvent(const char* insertSql, const char* table, const Event& event, BindEvent bind,
                                   std::string& failure) {
    const std::string id = event.place.eventId.empty() ? NewEventId() : event.place.eventId;
    OdbcStatement held(connection, QueryTimeoutSeconds);
    held.Bind(id);
    if (!held.Run(std::string("SELECT 1 FROM ") + table + " WHERE event_id = ?")) {
        failure = held.Error().state + " " + held.Error().text;
        return false;
    }
    if (held.Fetch()) return true;  // there already: nothing doubles
    OdbcStatement insert(connection, QueryTimeoutSeconds);
    OdbcBinder binder{insert};
    bind(binder, event, id);
    if (insert.Run(insertSql)) return true;
    // Another tool's upload of the same event came first.
    if (insert.Error().state == "23505") return true;
    failure = insert.Error().state + " " + insert.Error().text;
    return false;
}

template <typename Event, typename BindEvent>
HistoryResult OdbcHistoryStore::AddEvent(const char* insertSql, const char* table, const Event& event, BindEvent bind) {
    if (!Writable()) return {false, Tr("the server's history is not open for writing")};
    return InTransaction([&](std::string& failure) { return InsertEvent(insertSql, table, event, bind, failure); });
}

bool OdbcHistoryStore::InsertInBatch(const KeptEvent& event, std::string& failure) {
    // A refused statement aborts the server's whole transaction: the savepoint
    // keeps the batch's other events when the refusal is a row another tool
    // added since the check.
    OdbcStatement savepoint(connection, QueryTimeoutSeconds);
    if (!savepoint.Run("SAVEPOINT kept_event")) {
        failure = savepoint.Error().state + " " + savepoint.Error().text;
        return false;
    }
    bool inserted = false;
    if (const auto* visit = std::get_if<VisitEvent>(&event)) {
        inserted = InsertEvent(history_rows::InsertVisit, "visit", *visit, &history_rows::BindVisit<OdbcBinder>, failure);
    } else if (const auto* write = std::get_if<WriteEventRecord>(&event)) {
        inserted = InsertEvent(history_rows::InsertWrite, "write_event", *write, &history_rows::BindWrite<OdbcBinder>,
                               failure);
    } else if (const auto* change = std::get_if<PolicyChangeEvent>(&event)) {
        inserted = InsertEvent(history_rows::InsertPolicyChange, "calibration_policy", *change,
                               &history_rows::BindPolicyChange<OdbcBinder>, failure);
    } else {
        inserted = InsertEvent(history_rows::InsertCalibration, "calibration", std::get<CalibrationEvent>(event),
                               &history_rows::BindCalibration<OdbcBinder>, failure);
    }
    if (!inserted) return false;
    OdbcStatement done(connection, QueryTimeoutSeconds);
    if (done.Run("RELEASE SAVEPOINT kept_event")) return true;
    // After a refusal the savepoint's release fails too: back to it, and on.
    OdbcStatement back(connection, QueryTimeoutSeconds);
    if (back.Run("ROLLBACK TO SAVEPOINT kept_event")) return true;
    failure = back.Error().state + " " + back.Error().text;
    return false;
}

HistoryResult OdbcHistoryStore::AddEvents(const std::vector<KeptEvent>& events) {
    if (events.empty()) return {true, {}};
    if (!Writable()) return {false, Tr("the server's history is not open for writing")};
    return InTransaction([&](std::string& failure) {
        for (const KeptEvent& event : events) {
            if (!InsertInBatch(event, failure)) return false;
        }
        return true;
    });
}

HistoryResult OdbcHistoryStore::AddVisit(const VisitEvent& visit) {
    return AddEvent(history_rows::InsertVisit, "visit", visit, &history_rows::BindVisit<OdbcBinder>);
}

HistoryResult OdbcHistoryStore::AddWrite(const WriteEventRecord& write) {
    return AddEvent(history_rows::InsertWrite, "write_event", write, &history_rows::BindWrite<OdbcBinder>);
}

HistoryResult OdbcHistoryStore::AddCalibration(const CalibrationEvent& calibration) {
    return AddEvent(history_rows::InsertCalibration, "calibration", calibration,
                    &history_rows::BindCalibration<OdbcBinder>);
}

std::vector<TransmitterSummary> OdbcHistoryStore::Transmitters() {
    std::vector<TransmitterSummary> transmitters;
    if (connection == nullptr) return transmitters;
    OdbcStatement query(connection, QueryTimeoutSeconds);
    if (query.Run(history_rows::SelectTransmitters)) {
        while (query.Fetch()) transmitters.push_back(history_rows::TransmitterOf(query));
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT);
    return transmitters;
}

template <typename Event, typename Of>
std::vector<Event> OdbcHistoryStore::Events(const char* select, std::optional<std::int32_t> serialNumber, Of of) {
    std::vector<Event> events;
    if (connection == nullptr) return events;
    OdbcStatement query(connection, QueryTimeoutSeconds);
    if (serialNumber) query.Bind(static_cast<std::int64_t>(*serialNumber));
    if (query.Run(select + history_rows::OfSerial(serialNumber))) {
        while (query.Fetch()) events.push_back(of(query));
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT);
    return events;
}

std::vector<VisitEvent> OdbcHistoryStore::Visits(std::optional<std::int32_t> serialNumber) {
    return Events<VisitEvent>(history_rows::SelectVisits, serialNumber, &history_rows::VisitOf<OdbcStatement>);
}

std::vector<WriteEventRecord> OdbcHistoryStore::Writes(std::optional<std::int32_t> serialNumber) {
    return Events<WriteEventRecord>(history_rows::SelectWrites, serialNumber, &history_rows::WriteOf<OdbcStatement>);
}

std::vector<CalibrationEvent> OdbcHistoryStore::Calibrations(std::optional<std::int32_t> serialNumber) {
    return Events<CalibrationEvent>(history_rows::SelectCalibrations, serialNumber,
                                    &history_rows::CalibrationOf<OdbcStatement>);
}

HistoryResult OdbcHistoryStore::AddPolicyChange(const PolicyChangeEvent& change) {
    return AddEvent(history_rows::InsertPolicyChange, "calibration_policy", change,
                    &history_rows::BindPolicyChange<OdbcBinder>);
}

std::vector<PolicyChangeEvent> OdbcHistoryStore::PolicyRows(const std::string& sql, const std::string& parameter) {
    std::vector<PolicyChangeEvent> changes;
    if (connection == nullptr) return changes;
    OdbcStatement query(connection, QueryTimeoutSeconds);
    if (!parameter.empty()) query.Bind(parameter);
    if (query.Run(sql)) {
        while (query.Fetch()) changes.push_back(history_rows::PolicyChangeOf(query));
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT);
    return changes;
}

std::vector<PolicyChangeEvent> OdbcHistoryStore::PolicyChanges() {
    return PolicyRows(std::string(history_rows::SelectPolicyChanges) + history_rows::PolicyChangesNewestFirst, {});
}

std::optional<PolicyChangeEvent> OdbcHistoryStore::NewestPolicyChange() {
    std::vector<PolicyChangeEvent> newest = PolicyRows(history_rows::SelectNewestPolicyChange, {});
    if (newest.empty()) return std::nullopt;
    return newest.front();
}

bool OdbcHistoryStore::PolicyChangeIds(std::vector<std::string>& ids) {
    ids.clear();
    if (connection == nullptr) return false;
    OdbcStatement query(connection, QueryTimeoutSeconds);
    const bool ran = query.Run("SELECT event_id FROM calibration_policy");
    if (ran) {
        while (query.Fetch()) ids.push_back(query.Text(0));
    } else if (ConnectionLost(query.Error().state)) {
        Lost(query.Error().state, query.Error().text);
        return false;
    }
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT);
    return ran;
}

std::optional<PolicyChangeEvent> OdbcHistoryStore::PolicyChangeWithId(const std::string& eventId) {
    std::vector<PolicyChangeEvent> changes =
        PolicyRows(std::string(history_rows::SelectPolicyChanges) + " WHERE event_id = ?", eventId);
    if (changes.empty()) return std::nullopt;
    return changes.front();
}
