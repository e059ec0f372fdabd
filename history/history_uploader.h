#pragma once

#include "history/connection_string.h"
#include "history/odbc_history_store.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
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
        NotSetUp,       // no history's tables for this login: the administrator's setup is missing
        CertificateRefused,  // the server's certificate failed the connection string's check
    };
    State state{State::Connecting};
    std::size_t waiting{};
    std::string offlineSince;  // local "09:14" of the first failed try while events waited
    std::string problem;       // the server's problem in words, for the message
    bool unencrypted{};        // the connection in use is in clear
};

// "History: team server, up to date", "History: 12 events waiting for the
// server (offline since 09:14)", ...
std::string UploadStatusText(const UploadStatus& status);

// Hands the file's events to the team's server on a thread of its own
// (never the window's): at the start, after each event, and every
// minute while events wait (UploadPeriods); each event in a transaction of its own, in
// the order the file kept them, marked in the file once the server holds
// it. An event the server holds already is skipped, so an upload cut off
// and started again doubles nothing. After each pass, and every
// minute while nothing waits (UploadPeriods), the server's calibration policy
// changes that the file lacks are kept in it: the newest across the team
// applies on every PC, and offline the newest this PC has seen. A refused login is not tried again
// until the password changes or RefusedRetryPeriod has passed.
//
// A server that takes a call and never answers (a hung host, a cut VPN)
// holds that thread in the driver, whatever the statement's time-out: the
// driver asks the server itself to keep it. So a watch beside it gives up
// on a call after 15 seconds: the events wait, as offline, and the next
// try goes on a new thread and connection. The thread given up on keeps
// what it uses (shared with the watch, never the uploader's own members),
// notes nothing more in the file and ends whenever its call returns, or
// with the process.
// How long the uploader waits for what; shorter in a test.
struct UploadPeriods {
    // Between tries while events wait.
    std::chrono::steady_clock::duration retry = std::chrono::seconds(60);
    // Longest a login with its tables' check, or one event's transaction, may take.
    std::chrono::steady_clock::duration silence = std::chrono::seconds(15);
    // How long the uploader's end lets a call under way finish before it gives up on it.
    std::chrono::steady_clock::duration stopWait = std::chrono::milliseconds(500);
    // Between looks for the team's policy changes while nothing waits.
    std::chrono::steady_clock::duration policy = std::chrono::seconds(60);
};

class HistoryUploader {
public:
    static constexpr std::chrono::minutes RefusedRetryPeriod{10};
    static constexpr std::size_t Batch = 100;

    // `changed` is called on an uploader's thread whenever the status
    // changed, never after the destructor has returned.
    HistoryUploader(std::string historyFile, ConnectionString server, std::string password,
                    std::function<void()> changed, UploadPeriods periods = {});
    // Stops the threads: at once between calls, else after the call under
    // way or half a second, whichever comes first. Never waits for the server.
    ~HistoryUploader();
    HistoryUploader(const HistoryUploader&) = delete;
    HistoryUploader& operator=(const HistoryUploader&) = delete;

    // An event was kept in the file: upload now.
    void Wake();
    // The technician typed another password: a refused login may be tried again.
    void ChangePassword(std::string password);
    UploadStatus Status() const;

    // What the watch and the upload's threads share (history_uploader.cpp).
    struct Shared;

private:
    std::shared_ptr<Shared> shared;
    std::thread watch;
};
