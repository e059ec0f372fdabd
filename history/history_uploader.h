#pragma once

#include "history/connection_string.h"
#include "history/odbc_history_store.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Where the history's events are, for the status bar and the one message.
struct UploadStatus {
    enum class State {
        Connecting,     // the first try runs
        UpToDate,       // the server holds every event of the file
        Waiting,        // events wait: the server cannot be reached
        Uploading,      // events go to the server now
        Refused,        // a wrong password: tried again after a change or 10 minutes
        DriverMissing,  // the ODBC driver is not installed
        ReadOnly,       // a newer tool's server: read, events wait
    };
    State state{State::Connecting};
    std::size_t waiting{};
    std::string offlineSince;  // local "09:14" of the first failed try while events waited
    std::string problem;       // the server's problem in words, for the message
};

// "History: team server, up to date", "History: 12 events waiting for the
// server (offline since 09:14)", ...
std::string UploadStatusText(const UploadStatus& status);

// Hands the file's events to the team's server on a thread of its own
// (never the window's): at the start, after each event, and every
// RetryPeriod while events wait; each event in a transaction of its own, in
// the order the file kept them, marked in the file once the server holds
// it. An event the server holds already is skipped, so an upload cut off
// and started again doubles nothing. After each pass, and every
// PolicyPeriod while nothing waits, the server's calibration policy
// changes that the file lacks are kept in it: the newest across the team
// applies on every PC, and offline the newest this PC has seen. A refused login is not tried again
// until the password changes or RefusedRetryPeriod has passed.
class HistoryUploader {
public:
    static constexpr std::chrono::seconds RetryPeriod{60};
    // How often a file that is up to date takes the team's policy changes.
    static constexpr std::chrono::seconds PolicyPeriod{60};
    static constexpr std::chrono::minutes RefusedRetryPeriod{10};
    static constexpr std::size_t Batch = 100;

    // `changed` is called on the uploader's thread whenever the status changed.
    HistoryUploader(std::string historyFile, ConnectionString server, std::string password,
                    std::function<void()> changed);
    // Stops the thread, after the event in hand.
    ~HistoryUploader();
    HistoryUploader(const HistoryUploader&) = delete;
    HistoryUploader& operator=(const HistoryUploader&) = delete;

    // An event was kept in the file: upload now.
    void Wake();
    // The technician typed another password: a refused login may be tried again.
    void ChangePassword(std::string password);
    UploadStatus Status() const;

private:
    void Run();
    // One pass: connects when needed and uploads what waits; the time of the next pass.
    std::chrono::steady_clock::time_point Pass();
    void SetStatus(UploadStatus status);
    bool Stopping() const;

    const std::string file;
    const ConnectionString connection;
    std::function<void()> changed;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping{};
    bool woken{true};
    std::string password;
    bool passwordChanged{};
    UploadStatus status;
    std::optional<std::chrono::steady_clock::time_point> refusedAt;

    OdbcHistoryStore server;  // the thread's own
    std::thread thread;
};
