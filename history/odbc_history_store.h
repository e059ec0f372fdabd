#pragma once

#include "history/connection_check.h"
#include "history/connection_string.h"
#include "history/history_store.h"
#include "history/odbc_api.h"

#include <functional>
#include <string>

// Why a server could not be used, for the status and the one message.
enum class ServerProblem {
    None,
    Unreachable,          // down, no network, or silent past the login time-out
    WrongPassword,        // the server refused the login
    DriverMissing,        // the ODBC driver named is not installed
    BadConnectionString,  // the string's syntax: never sent
    NewerSchema,          // a newer tool's tables: read, never written
    NotSetUp,             // no history's tables, or an older tool's: the administrator's team-server.sql makes them
    NotAllowed,           // the login may not read the history: not one of the technicians' role
    CertificateRefused,   // the server's certificate did not pass the connection string's check
    Failed,               // anything else the server said
};

// The history on a database server through ODBC (the wide API, every value
// a bound parameter): the team's store. Its tables are the file's, made by
// an administrator's script (docs/team-server.sql), never by the tool; an
// event the server holds already (the same id) is not added again, so an
// upload that starts over doubles nothing.
class OdbcHistoryStore : public HistoryStore {
public:
    static constexpr int LoginTimeoutSeconds = 5;
    // How long a statement may wait for the server once connected.
    static constexpr int QueryTimeoutSeconds = 15;

    OdbcHistoryStore() = default;
    ~OdbcHistoryStore() override;
    OdbcHistoryStore(const OdbcHistoryStore&) = delete;
    OdbcHistoryStore& operator=(const OdbcHistoryStore&) = delete;

    // Connects (at most LoginTimeoutSeconds for the login) and reads the
    // server's schema version, what the login may do and how the
    // connection is protected. A database without the tables of this
    // schema is left as it is: not connected, NotSetUp.
    HistoryResult Connect(const ConnectionString& connection, const std::string& password);
    void Disconnect();
    bool Connected() const { return connection != nullptr; }
    ServerProblem Problem() const { return problem; }
    int ServerVersion() const { return serverVersion; }
    const LoginPowers& Powers() const { return powers; }
    // What the connection string asks for; once connected, also what the server says.
    const LinkSecurity& Link() const { return link; }

    bool Writable() const override { return connection != nullptr && writable; }
    HistoryResult AddVisit(const VisitEvent& visit) override;
    HistoryResult AddWrite(const WriteEventRecord& write) override;
    HistoryResult AddCalibration(const CalibrationEvent& calibration) override;
    HistoryResult AddPolicyChange(const PolicyChangeEvent& change) override;
    HistoryResult AddEvents(const std::vector<KeptEvent>& events) override;
    std::vector<TransmitterSummary> Transmitters() override;
    std::vector<VisitEvent> Visits(std::optional<std::int32_t> serialNumber) override;
    std::vector<WriteEventRecord> Writes(std::optional<std::int32_t> serialNumber) override;
    std::vector<CalibrationEvent> Calibrations(std::optional<std::int32_t> serialNumber) override;
    std::vector<PolicyChangeEvent> PolicyChanges() override;
    std::optional<PolicyChangeEvent> NewestPolicyChange() override;

    // The ids of the policy changes the server holds, and one by its id:
    // what a file takes of the team's policy. False when the query failed.
    bool PolicyChangeIds(std::vector<std::string>& ids);
    std::optional<PolicyChangeEvent> PolicyChangeWithId(const std::string& eventId);

private:
    // The policy changes `sql` selects, bound to `parameter` when not empty.
    std::vector<PolicyChangeEvent> PolicyRows(const std::string& sql, const std::string& parameter);
    // The version, the powers and the link, once connected; nothing is made or changed.
    HistoryResult Inspect();
    // A database this tool cannot use as it is: disconnected, and why.
    HistoryResult Unusable(ServerProblem why, const std::string& detail);
    // Runs `work` in a transaction of its own; a failure rolls it back.
    HistoryResult InTransaction(const std::function<bool(std::string& failure)>& work);
    // An event inserted unless the server holds its id already, in a
    // transaction of its own.
    template <typename Event, typename BindEvent>
    HistoryResult AddEvent(const char* insertSql, const char* table, const Event& event, BindEvent bind);
    // The same within the transaction in hand; false with the failure.
    template <typename Event, typename BindEvent>
    bool InsertEvent(const char* insertSql, const char* table, const Event& event, BindEvent bind,
                     std::string& failure);
    // Any kind of event within a batch's transaction: one that another
    // tool added meanwhile is rolled back to its savepoint alone.
    bool InsertInBatch(const KeptEvent& event, std::string& failure);
    template <typename Event, typename Of>
    std::vector<Event> Events(const char* select, std::optional<std::int32_t> serialNumber, Of of);
    // The connection failed: drops it and keeps why.
    HistoryResult Lost(const std::string& state, const std::string& text);

    SQLHENV environment{};
    SQLHDBC connection{};
    bool writable{};
    int serverVersion{};
    LoginPowers powers;
    LinkSecurity link;
    ServerProblem problem{ServerProblem::None};
    std::string driverName;
};

// The message for a problem, naming the driver where it is missing.
std::string ServerProblemText(ServerProblem problem, const std::string& driver, const std::string& detail);
