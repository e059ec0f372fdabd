#pragma once

#include "history/history_store.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
class SqliteStatement;
struct SqliteBinder;

// An event of this file that no server has taken yet, in the order it was kept.
struct WaitingEvent {
    std::int64_t sequence{};
    std::string eventId;
    std::string kind;  // "visit", "write", "calibration", "policy"
};

// The history in an SQLite file: WAL journal, every event (or the events of
// one action) in a transaction of its own and on disk when it returns
// (synchronous=FULL), a busy time-out so that two running tools share one
// file. A file that is no
// history database is left as it is; one of a newer schema is read only.
class SqliteHistoryStore : public HistoryStore {
public:
    static constexpr int BusyTimeoutMs = 5000;

    SqliteHistoryStore() = default;
    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    // Opens `path` (UTF-8), making the file and its tables when it does not
    // exist, and takes it up to this schema version.
    HistoryResult Open(const std::string& path);
    // Opens `path` for reading only, as it is: nothing is made, migrated or
    // written, and a newer schema reads as well. A missing file is refused.
    HistoryResult OpenForReading(const std::string& path);
    void Close();
    bool IsOpen() const { return database != nullptr; }
    const std::string& Path() const { return path; }
    // The schema version the file holds.
    int FileVersion() const { return fileVersion; }

    bool Writable() const override { return database != nullptr && writable; }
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

    // The ids of the policy changes the file holds.
    std::vector<std::string> PolicyChangeIds();
    // A change another PC kept, taken from the team's server: kept with its
    // own id and noted as one the server holds, in one transaction.
    HistoryResult AddServersPolicyChange(const PolicyChangeEvent& change);

    // The events not yet taken by a server, the oldest first, at most
    // `limit`; a demonstration's event never waits.
    std::vector<WaitingEvent> WaitingEvents(std::size_t limit);
    std::size_t WaitingCount();
    // A waiting event as it was kept; nothing when it is not in the file.
    std::optional<KeptEvent> EventOf(const WaitingEvent& waiting);
    // Notes that a server holds the events, in one transaction (again: nothing changes).
    HistoryResult MarkUploaded(const std::vector<std::string>& eventIds, const std::string& atUtc);

private:
    // Opens the connection with `flags` and reads the file's table count
    // and schema version, before anything is written; closed on a failure.
    HistoryResult OpenAndRead(const std::string& file, int flags, std::int64_t& tables, std::int64_t& version);
    HistoryResult Migrate();
    // Inserts an event by `sql`, its parameters bound by `bind` with the
    // event's id, and logs the event for the upload; SQLITE_OK or the error.
    int InsertEvent(const char* sql, const EventPlace& place, const char* kind,
                    const std::function<void(SqliteBinder&, const std::string&)>& bind);
    int Insert(const VisitEvent& visit);
    int Insert(const WriteEventRecord& write);
    int Insert(const CalibrationEvent& calibration);
    int Insert(const PolicyChangeEvent& change);
    std::vector<PolicyChangeEvent> PolicyRows(const std::string& sql);
    // One kind of event of a transmitter, newest first.
    template <typename Event>
    std::vector<Event> Events(const char* select, std::optional<std::int32_t> serialNumber,
                              Event (*of)(const SqliteStatement&));
    // Runs `sql` in a transaction of its own; the problem when it failed.
    HistoryResult InTransaction(const std::function<int()>& work);
    std::string ProblemText(int code) const;

    sqlite3* database{};
    std::string path;
    bool writable{};
    int fileVersion{};
};
