#pragma once

#include "history/connection_string.h"
#include "history/history_store.h"
#include "history/odbc_history_store.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The team server read for a window: each call runs on a thread of its own
// and is waited for at most `limit`. A server that leaves a call unanswered
// (its host takes the bytes, nothing answers: the driver's time-outs end no
// such call) makes this store silent: that call and every later one answer
// empty, `silent` is called once, and the thread keeps the server's store
// until its call returns, or until the process ends. It never writes.
class WatchedServerStore : public HistoryStore {
public:
    // `silent` is called on the caller's thread when a call was given up on.
    explicit WatchedServerStore(std::chrono::steady_clock::duration limit, std::function<void()> silent = {});
    ~WatchedServerStore() override;
    WatchedServerStore(const WatchedServerStore&) = delete;
    WatchedServerStore& operator=(const WatchedServerStore&) = delete;

    // Connects (OdbcHistoryStore::Connect, within the limit).
    HistoryResult Connect(const ConnectionString& connection, const std::string& password);
    void Disconnect();
    // Connected, and no call given up on since.
    bool Connected() const;
    // A call was given up on since the last Connect.
    bool Silent() const { return silent; }

    bool Writable() const override { return false; }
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

private:
    // `work(store)` on a thread of its own; its result, or `silentResult` when given up on.
    template <typename Result, typename Work>
    Result Call(Work work, Result silentResult);

    const std::chrono::steady_clock::duration limit;
    std::function<void()> onSilent;
    // Shared with a call's thread: one given up on keeps it.
    std::shared_ptr<OdbcHistoryStore> server;
    bool connected{};
    bool silent{};
};
