#include "history/history_uploader.h"

#include "core/local_time.h"
#include "history/history_location.h"
#include "history/sqlite_history_store.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

std::string ClockText() {
    const TimeStamp now = LocalTimeNow();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

std::string Events(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

// Hands one kept event to the server.
HistoryResult Upload(OdbcHistoryStore& server, const KeptEvent& event) {
    if (const auto* visit = std::get_if<VisitEvent>(&event)) return server.AddVisit(*visit);
    if (const auto* write = std::get_if<WriteEventRecord>(&event)) return server.AddWrite(*write);
    if (const auto* change = std::get_if<PolicyChangeEvent>(&event)) return server.AddPolicyChange(*change);
    return server.AddCalibration(std::get<CalibrationEvent>(event));
}

// The team's policy changes that the file lacks, kept in it, so that the
// newest across the team applies here, also offline later.
void TakeServersPolicy(OdbcHistoryStore& server, SqliteHistoryStore& local) {
    std::vector<std::string> held;
    if (!server.PolicyChangeIds(held)) return;
    const std::vector<std::string> own = local.PolicyChangeIds();
    for (const std::string& id : held) {
        if (std::find(own.begin(), own.end(), id) != own.end()) continue;
        const std::optional<PolicyChangeEvent> change = server.PolicyChangeWithId(id);
        // A row this tool cannot read is not taken: it would stand for the defaults.
        if (!change || !change->problem.empty()) continue;
        if (!local.AddServersPolicyChange(*change).ok) return;
    }
}

}  // namespace

std::string UploadStatusText(const UploadStatus& status) {
    using State = UploadStatus::State;
    const std::string since = status.offlineSince.empty() ? "" : " (offline since " + status.offlineSince + ")";
    switch (status.state) {
    case State::Connecting: return "History: team server, connecting";
    case State::UpToDate: return "History: team server, up to date";
    case State::Uploading: return "History: " + Events(status.waiting) + " going to the server";
    case State::Waiting: return "History: " + Events(status.waiting) + " waiting for the server" + since;
    case State::Refused: return "History: " + Events(status.waiting) + " waiting, the server refused the login";
    case State::DriverMissing: return "History: " + Events(status.waiting) + " waiting, no ODBC driver";
    case State::ReadOnly: return "History: " + Events(status.waiting) + " waiting, the server's history is newer";
    }
    return "History: team server";
}

HistoryUploader::HistoryUploader(std::string historyFile, ConnectionString teamServer, std::string firstPassword,
                                 std::function<void()> changedCall)
    : file(std::move(historyFile)), connection(std::move(teamServer)), changed(std::move(changedCall)),
      password(std::move(firstPassword)) {
    thread = std::thread([this] { Run(); });
}

HistoryUploader::~HistoryUploader() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void HistoryUploader::Wake() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        woken = true;
    }
    wake.notify_all();
}

void HistoryUploader::ChangePassword(std::string newPassword) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        password = std::move(newPassword);
        passwordChanged = true;
        woken = true;
    }
    wake.notify_all();
}

UploadStatus HistoryUploader::Status() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return status;
}

bool HistoryUploader::Stopping() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return stopping;
}

void HistoryUploader::SetStatus(UploadStatus next) {
    bool differs = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        differs = next.state != status.state || next.waiting != status.waiting ||
                  next.offlineSince != status.offlineSince || next.problem != status.problem;
        status = std::move(next);
    }
    if (differs && changed) changed();
}

void HistoryUploader::Run() {
    for (;;) {
        const auto next = Pass();
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_until(lock, next, [this] { return stopping || woken; });
        if (stopping) return;
        woken = false;
    }
}

std::chrono::steady_clock::time_point HistoryUploader::Pass() {
    using State = UploadStatus::State;
    const auto now = std::chrono::steady_clock::now();
    SqliteHistoryStore local;
    if (!local.Open(file).ok) return now + RetryPeriod;
    UploadStatus next = Status();
    next.waiting = local.WaitingCount();
    if (!server.Connected()) {
        std::string tryWith;
        std::optional<std::chrono::steady_clock::time_point> heldUntil;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (refusedAt && !passwordChanged && now - *refusedAt < RefusedRetryPeriod) {
                heldUntil = *refusedAt + RefusedRetryPeriod;
            } else {
                tryWith = password;
                passwordChanged = false;
                refusedAt.reset();
            }
        }
        if (heldUntil) {
            // No login again against the server's limit on failed ones.
            next.state = State::Refused;
            SetStatus(next);
            return *heldUntil;
        }
        const HistoryResult connected = server.Connect(connection, tryWith);
        if (!connected.ok) {
            next.problem = connected.problem;
            switch (server.Problem()) {
            case ServerProblem::WrongPassword: {
                const std::lock_guard<std::mutex> lock(mutex);
                refusedAt = now;
                next.state = State::Refused;
                break;
            }
            case ServerProblem::DriverMissing: next.state = State::DriverMissing; break;
            default:
                next.state = State::Waiting;
                if (next.offlineSince.empty()) next.offlineSince = ClockText();
                break;
            }
            SetStatus(next);
            return now + (next.state == State::Refused ? std::chrono::steady_clock::duration(RefusedRetryPeriod)
                                                       : std::chrono::steady_clock::duration(RetryPeriod));
        }
    }
    if (!server.Writable()) {
        next.state = State::ReadOnly;
        next.problem = ServerProblemText(ServerProblem::NewerSchema, {}, {});
        SetStatus(next);
        return now + RetryPeriod;
    }
    while (!Stopping()) {
        const std::vector<WaitingEvent> batch = local.WaitingEvents(Batch);
        if (batch.empty()) break;
        next.state = State::Uploading;
        SetStatus(next);
        // The file notes the batch's events that the server took in one
        // transaction: one noted late is sent again and skipped by its id.
        std::vector<std::string> taken;
        for (const WaitingEvent& waiting : batch) {
            if (Stopping()) break;
            const std::optional<KeptEvent> event = local.EventOf(waiting);
            const HistoryResult uploaded = event ? Upload(server, *event) : HistoryResult{false, "not in the file"};
            if (!uploaded.ok) {
                local.MarkUploaded(taken, EventPlaceNow("").utcTime);
                next.problem = uploaded.problem;
                next.state = State::Waiting;
                next.waiting = local.WaitingCount();
                if (next.offlineSince.empty()) next.offlineSince = ClockText();
                SetStatus(next);
                return std::chrono::steady_clock::now() + RetryPeriod;
            }
            taken.push_back(waiting.eventId);
        }
        local.MarkUploaded(taken, EventPlaceNow("").utcTime);
        next.waiting = local.WaitingCount();
    }
    if (!Stopping() && server.Connected()) TakeServersPolicy(server, local);
    next.waiting = local.WaitingCount();
    next.state = next.waiting == 0 ? State::UpToDate : State::Waiting;
    if (next.waiting == 0) {
        next.offlineSince.clear();
        next.problem.clear();
    }
    SetStatus(next);
    // Up to date, it looks again for another PC's change of the policy.
    return std::chrono::steady_clock::now() + (next.waiting == 0 ? PolicyPeriod : RetryPeriod);
}
