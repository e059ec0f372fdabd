#include "history/watched_server_store.h"

#include "language/translation.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// A call's result, handed from its thread.
template <typename Result>
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
};

constexpr const char* NeverWritten = TrNoop("the team's history is only read here");

}  // namespace

WatchedServerStore::WatchedServerStore(std::chrono::steady_clock::duration callLimit, std::function<void()> silentCall)
    : limit(callLimit), onSilent(std::move(silentCall)) {}

WatchedServerStore::~WatchedServerStore() {
    Disconnect();
}

template <typename Result, typename Work>
Result WatchedServerStore::Call(Work work, Result silentResult) {
    if (silent || server == nullptr) return silentResult;
    auto pending = std::make_shared<Pending<Result>>();
    // The thread holds what it uses; the window's objects stay out of it.
    std::thread([pending, store = server, work = std::move(work)]() mutable {
        Result result = work(*store);
        const std::lock_guard<std::mutex> lock(pending->mutex);
        pending->result = std::move(result);
        pending->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(pending->mutex);
    if (pending->done.wait_for(lock, limit, [&] { return pending->result.has_value(); })) {
        return std::move(*pending->result);
    }
    lock.unlock();
    silent = true;
    connected = false;
    server.reset();
    if (onSilent) onSilent();
    return silentResult;
}

HistoryResult WatchedServerStore::Connect(const ConnectionString& connection, const std::string& password) {
    Disconnect();
    silent = false;
    server = std::make_shared<OdbcHistoryStore>();
    const HistoryResult result = Call(
        [connection, secret = std::string(password)](OdbcHistoryStore& store) mutable {
            const HistoryResult connect = store.Connect(connection, secret);
            secret.assign(secret.size(), '\0');
            return connect;
        },
        HistoryResult{false, Tr("the server did not answer within its time")});
    connected = result.ok && server != nullptr && server->Connected();
    return result;
}

void WatchedServerStore::Disconnect() {
    // The last holder disconnects: this store, or a call's thread when it ends.
    server.reset();
    connected = false;
}

bool WatchedServerStore::Connected() const {
    return connected && !silent;
}

HistoryResult WatchedServerStore::AddVisit(const VisitEvent&) {
    return {false, Tr(NeverWritten)};
}

HistoryResult WatchedServerStore::AddWrite(const WriteEventRecord&) {
    return {false, Tr(NeverWritten)};
}

HistoryResult WatchedServerStore::AddCalibration(const CalibrationEvent&) {
    return {false, Tr(NeverWritten)};
}

HistoryResult WatchedServerStore::AddPolicyChange(const PolicyChangeEvent&) {
    return {false, Tr(NeverWritten)};
}

HistoryResult WatchedServerStore::AddEvents(const std::vector<KeptEvent>&) {
    return {false, Tr(NeverWritten)};
}

std::vector<TransmitterSummary> WatchedServerStore::Transmitters() {
    return Call([](OdbcHistoryStore& store) { return store.Transmitters(); }, std::vector<TransmitterSummary>());
}

std::vector<VisitEvent> WatchedServerStore::Visits(std::optional<std::int32_t> serialNumber) {
    return Call([serialNumber](OdbcHistoryStore& store) { return store.Visits(serialNumber); }, std::vector<VisitEvent>());
}

std::vector<WriteEventRecord> WatchedServerStore::Writes(std::optional<std::int32_t> serialNumber) {
    return Call([serialNumber](OdbcHistoryStore& store) { return store.Writes(serialNumber); },
                std::vector<WriteEventRecord>());
}

std::vector<CalibrationEvent> WatchedServerStore::Calibrations(std::optional<std::int32_t> serialNumber) {
    return Call([serialNumber](OdbcHistoryStore& store) { return store.Calibrations(serialNumber); },
                std::vector<CalibrationEvent>());
}

std::vector<PolicyChangeEvent> WatchedServerStore::PolicyChanges() {
    return Call([](OdbcHistoryStore& store) { return store.PolicyChanges(); }, std::vector<PolicyChangeEvent>());
}

std::optional<PolicyChangeEvent> WatchedServerStore::NewestPolicyChange() {
    return Call([](OdbcHistoryStore& store) { return store.NewestPolicyChange(); }, std::optional<PolicyChangeEvent>());
}
