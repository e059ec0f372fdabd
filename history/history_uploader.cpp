#include "history/history_uploader.h"

#include "core/local_time.h"
#include "history/history_location.h"
#include "history/sqlite_history_store.h"
#include "language/translation.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

std::string ClockText() {
    const TimeStamp now = LocalTimeNow();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

// Hands one kept event to the server.
HistoryResult Upload(OdbcHistoryStore& server, const KeptEvent& event) {
    if (const auto* visit = std::get_if<VisitEvent>(&event)) return server.AddVisit(*visit);
    if (const auto* write = std::get_if<WriteEventRecord>(&event)) return server.AddWrite(*write);
    if (const auto* change = std::get_if<PolicyChangeEvent>(&event)) return server.AddPolicyChange(*change);
    return server.AddCalibration(std::get<CalibrationEvent>(event));
}

// The team's policy changes that the file lacks (its own are `own`), read
// from the server; a row this tool cannot read is not taken: it would
// stand for the defaults.
std::vector<PolicyChangeEvent> ServersPolicyChanges(OdbcHistoryStore& server, const std::vector<std::string>& own) {
    std::vector<PolicyChangeEvent> missing;
    std::vector<std::string> held;
    if (!server.PolicyChangeIds(held)) return missing;
    for (const std::string& id : held) {
        if (std::find(own.begin(), own.end(), id) != own.end()) continue;
        const std::optional<PolicyChangeEvent> change = server.PolicyChangeWithId(id);
        if (change && change->problem.empty()) missing.push_back(*change);
    }
    return missing;
}

}  // namespace

std::string UploadStatusText(const UploadStatus& status) {
    using State = UploadStatus::State;
    const auto n = static_cast<unsigned long>(status.waiting);
    switch (status.state) {
    // TRANSLATORS: the status bar's history part while a team server is chosen; %lu counts the events kept on
    // this PC that wait to go to the server.
    case State::Connecting: return Tr("History: team server, connecting");
    case State::UpToDate: return Tr("History: team server, up to date");
    case State::Uploading:
        return Formatted(TrN("History: %lu event going to the server", "History: %lu events going to the server", n), n);
    case State::Waiting:
        if (status.offlineSince.empty()) {
            return Formatted(TrN("History: %lu event waiting for the server", "History: %lu events waiting for the server", n),
                             n);
        }
        // TRANSLATORS: %s is the local time the server last answered, "09:14".
        return Formatted(TrN("History: %lu event waiting for the server (offline since %s)",
                             "History: %lu events waiting for the server (offline since %s)", n),
                         n, status.offlineSince.c_str());
    case State::Refused:
        return Formatted(TrN("History: %lu event waiting, the server refused the login",
                             "History: %lu events waiting, the server refused the login", n),
                         n);
    case State::DriverMissing:
        return Formatted(TrN("History: %lu event waiting, no ODBC driver", "History: %lu events waiting, no ODBC driver", n),
                         n);
    case State::ReadOnly:
        return Formatted(TrN("History: %lu event waiting, the server's history is newer",
                             "History: %lu events waiting, the server's history is newer", n),
                         n);
    case State::NotSetUp:
        return Formatted(TrN("History: %lu event waiting, the server is not set up",
                             "History: %lu events waiting, the server is not set up", n),
                         n);
    case State::CertificateRefused:
        return Formatted(TrN("History: %lu event waiting, the server's certificate was refused",
                             "History: %lu events waiting, the server's certificate was refused", n),
                         n);
    }
    return Tr("History: team server");
}

// One upload thread after another: each a generation, the newest the one
// in use; an older one was given up on and only ends. Everything here is
// read and written under `mutex`, but `changed` (under `callMutex`).
struct HistoryUploader::Shared {
    Shared(std::string historyFile, ConnectionString teamServer, std::string firstPassword,
           std::function<void()> changedCall, UploadPeriods timing)
        : file(std::move(historyFile)), connection(std::move(teamServer)), periods(timing),
          password(std::move(firstPassword)), changed(std::move(changedCall)) {}

    const std::string file;
    const ConnectionString connection;
    const UploadPeriods periods;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping{};
    bool woken{true};
    std::string password;
    bool passwordChanged{};
    UploadStatus status;
    std::optional<Clock::time_point> refusedAt;

    unsigned generation{};     // the upload thread in use
    unsigned ended{};          // the newest generation whose thread has ended
    std::thread upload;        // the thread in use; the watch's, then the destructor's
    // The server call under way in the thread in use: since when, and the
    // local clock then, for "offline since".
    std::optional<Clock::time_point> callSince;
    std::string callClock;

    std::mutex callMutex;
    std::function<void()> changed;

    bool Current(unsigned thread) const { return thread == generation && !stopping; }

    // Tells the window, unless the uploader is gone or going.
    void Tell() {
        const std::lock_guard<std::mutex> lock(callMutex);
        if (changed) changed();
    }
};

namespace {

// One upload thread: the passes over the file, each connecting when needed
// and handing over what waits, until it stops or is given up on.
class UploadThread {
public:
    UploadThread(std::shared_ptr<HistoryUploader::Shared> state, unsigned thread)
        : shared(std::move(state)), generation(thread) {}

    void Run(Clock::time_point firstPass) {
        Clock::time_point next = firstPass;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->wake.wait_until(lock, next, [this] { return !shared->Current(generation) || shared->woken; });
                if (!shared->Current(generation)) break;
                shared->woken = false;
            }
            next = Pass();
            if (!Current()) break;
        }
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (generation > shared->ended) shared->ended = generation;
        shared->wake.notify_all();
    }

private:
    using State = UploadStatus::State;

    bool Current() {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->Current(generation);
    }

    // Runs one server call under the watch; false when it was given up on
    // (or the uploader stops) meanwhile: nothing more may be done with it.
    template <typename Call>
    bool Watched(Call call) {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->Current(generation)) return false;
            shared->callSince = Clock::now();
            shared->callClock = ClockText();
        }
        shared->wake.notify_all();
        call();
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->Current(generation)) return false;
        shared->callSince.reset();
        return true;
    }

    UploadStatus Status() {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->status;
    }

    void SetStatus(UploadStatus next) {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->Current(generation)) return;
            UploadStatus& status = shared->status;
            if (next.state == status.state && next.waiting == status.waiting &&
                next.offlineSince == status.offlineSince && next.problem == status.problem &&
                next.unencrypted == status.unencrypted) {
                return;
            }
            status = std::move(next);
        }
        shared->Tell();
    }

    // One pass: connects when needed and uploads what waits; the time of the next pass.
    Clock::time_point Pass();
    // Connects; the time of the next pass when it failed.
    std::optional<Clock::time_point> Connect(UploadStatus& next);

    const std::shared_ptr<HistoryUploader::Shared> shared;
    const unsigned generation;
    OdbcHistoryStore server;
};

std::optional<Clock::time_point> UploadThread::Connect(UploadStatus& next) {
    const auto now = Clock::now();
    std::string tryWith;
    std::optional<Clock::time_point> heldUntil;
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->refusedAt && !shared->passwordChanged && now - *shared->refusedAt < HistoryUploader::RefusedRetryPeriod) {
            heldUntil = *shared->refusedAt + HistoryUploader::RefusedRetryPeriod;
        } else {
            tryWith = shared->password;
            shared->passwordChanged = false;
            shared->refusedAt.reset();
        }
    }
    if (heldUntil) {
        // No login again against the server's limit on failed ones.
        next.state = State::Refused;
        SetStatus(next);
        return *heldUntil;
    }
    // The count that waits, for the status should the login be given up on.
    if (next.state == State::Connecting) SetStatus(next);
    HistoryResult connected;
    if (!Watched([&] { connected = server.Connect(shared->connection, tryWith); })) return now;
    tryWith.assign(tryWith.size(), '\0');
    if (connected.ok) {
        next.unencrypted = !server.Link().encrypted;
        return std::nullopt;
    }
    next.problem = connected.problem;
    switch (server.Problem()) {
    case ServerProblem::WrongPassword: {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->refusedAt = now;
        next.state = State::Refused;
        break;
    }
    case ServerProblem::DriverMissing: next.state = State::DriverMissing; break;
    case ServerProblem::NotSetUp:
    case ServerProblem::NotAllowed: next.state = State::NotSetUp; break;
    case ServerProblem::CertificateRefused: next.state = State::CertificateRefused; break;
    default:
        next.state = State::Waiting;
        if (next.offlineSince.empty()) next.offlineSince = ClockText();
        break;
    }
    SetStatus(next);
    return now + (next.state == State::Refused ? Clock::duration(HistoryUploader::RefusedRetryPeriod) : shared->periods.retry);
}

Clock::time_point UploadThread::Pass() {
    const auto now = Clock::now();
    SqliteHistoryStore local;
    if (!local.Open(shared->file).ok) return now + shared->periods.retry;
    UploadStatus next = Status();
    next.waiting = local.WaitingCount();
    if (!server.Connected()) {
        if (const std::optional<Clock::time_point> failed = Connect(next)) return *failed;
    }
    if (!server.Writable()) {
        next.state = State::ReadOnly;
        next.problem = ServerProblemText(ServerProblem::NewerSchema, {}, {});
        SetStatus(next);
        return now + shared->periods.retry;
    }
    while (Current()) {
        const std::vector<WaitingEvent> batch = local.WaitingEvents(HistoryUploader::Batch);
        if (batch.empty()) break;
        next.state = State::Uploading;
        SetStatus(next);
        // The file notes the batch's events that the server took in one
        // transaction: one noted late, or never (the thread given up on, the
        // process ended), is sent again and skipped by its id.
        std::vector<std::string> taken;
        for (const WaitingEvent& waiting : batch) {
            if (!Current()) break;
            const std::optional<KeptEvent> event = local.EventOf(waiting);
            HistoryResult uploaded{false, Tr("not in the file")};
            if (event && !Watched([&] { uploaded = Upload(server, *event); })) return now;
            if (!uploaded.ok) {
                // A connection that the server dropped shows as any state ("HY000 internal SAVEPOINT
                // failed" after a kill): the next try connects afresh.
                server.Disconnect();
                local.MarkUploaded(taken, EventPlaceNow("").utcTime);
                next.problem = uploaded.problem;
                next.state = State::Waiting;
                next.waiting = local.WaitingCount();
                if (next.offlineSince.empty()) next.offlineSince = ClockText();
                SetStatus(next);
                return Clock::now() + shared->periods.retry;
            }
            taken.push_back(waiting.eventId);
        }
        local.MarkUploaded(taken, EventPlaceNow("").utcTime);
        next.waiting = local.WaitingCount();
    }
    if (Current() && server.Connected()) {
        // Kept in the file, so that the newest across the team applies here, also offline later.
        std::vector<PolicyChangeEvent> missing;
        const std::vector<std::string> own = local.PolicyChangeIds();
        if (!Watched([&] { missing = ServersPolicyChanges(server, own); })) return now;
        for (const PolicyChangeEvent& change : missing) {
            if (!local.AddServersPolicyChange(change).ok) break;
        }
    }
    next.waiting = local.WaitingCount();
    next.state = next.waiting == 0 ? State::UpToDate : State::Waiting;
    if (next.waiting == 0) {
        next.offlineSince.clear();
        next.problem.clear();
    }
    SetStatus(next);
    // Up to date, it looks again for another PC's change of the policy.
    return Clock::now() + (next.waiting == 0 ? shared->periods.policy : shared->periods.retry);
}

// Starts the upload thread of a new generation, its first pass at `firstPass`.
void StartUploadThread(const std::shared_ptr<HistoryUploader::Shared>& shared, Clock::time_point firstPass) {
    const unsigned generation = ++shared->generation;
    shared->callSince.reset();
    shared->upload = std::thread([shared, generation, firstPass] { UploadThread(shared, generation).Run(firstPass); });
}

// The watch: gives up on a server call that has taken `periods.silence`,
// tells that the events wait, and starts the next try's thread.
void Watch(const std::shared_ptr<HistoryUploader::Shared>& shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    StartUploadThread(shared, Clock::now());
    for (;;) {
        const auto silent = [&] {
            return shared->callSince && Clock::now() - *shared->callSince >= shared->periods.silence;
        };
        if (shared->callSince) {
            shared->wake.wait_until(lock, *shared->callSince + shared->periods.silence,
                                    [&] { return shared->stopping || silent(); });
        } else {
            shared->wake.wait(lock, [&] { return shared->stopping || shared->callSince.has_value(); });
        }
        if (shared->stopping) return;
        if (!silent()) continue;
        // Given up on: it keeps its own objects and ends when its call returns.
        shared->upload.detach();
        UploadStatus& status = shared->status;
        status.state = UploadStatus::State::Waiting;
        if (status.offlineSince.empty()) status.offlineSince = shared->callClock;
        const auto seconds =
            static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::seconds>(shared->periods.silence).count());
        status.problem = Formatted(TrN("the server has not answered for %lu second",
                                       "the server has not answered for %lu seconds", seconds),
                                   seconds);
        StartUploadThread(shared, Clock::now() + shared->periods.retry);
        lock.unlock();
        shared->Tell();
        lock.lock();
    }
}

}  // namespace

HistoryUploader::HistoryUploader(std::string historyFile, ConnectionString teamServer, std::string firstPassword,
                                 std::function<void()> changedCall, UploadPeriods periods)
    : shared(std::make_shared<Shared>(std::move(historyFile), std::move(teamServer), std::move(firstPassword),
                                      std::move(changedCall), periods)) {
    watch = std::thread([state = shared] { Watch(state); });
}

HistoryUploader::~HistoryUploader() {
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->stopping = true;
    }
    shared->wake.notify_all();
    {
        // A call of `changed` under way ends first; none starts after.
        const std::lock_guard<std::mutex> lock(shared->callMutex);
        shared->changed = nullptr;
    }
    watch.join();
    std::unique_lock<std::mutex> lock(shared->mutex);
    const unsigned inUse = shared->generation;
    const bool ended = shared->wake.wait_for(lock, shared->periods.stopWait, [&] { return shared->ended == inUse; });
    lock.unlock();
    // A thread still in a call the server does not answer is left to end by
    // itself, or with the process: it holds the shared part, never this.
    if (ended) {
        shared->upload.join();
    } else {
        shared->upload.detach();
    }
}

void HistoryUploader::Wake() {
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->woken = true;
    }
    shared->wake.notify_all();
}

void HistoryUploader::ChangePassword(std::string newPassword) {
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->password = std::move(newPassword);
        shared->passwordChanged = true;
        shared->woken = true;
    }
    shared->wake.notify_all();
}

UploadStatus HistoryUploader::Status() const {
    const std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->status;
}
