#pragma once

#include "history/history_store.h"
#include "history/sqlite_history_store.h"

#include <optional>
#include <string>

// A front end's way to the service history: the file in use, the store on
// it while it opened, and what went wrong, told to the technician once per
// start of the tool. A failed history write never stops the device work it
// records: the keeper takes the event or keeps the problem, nothing more.
class HistoryKeeper {
public:
    // Opens the history file at `path` (UTF-8), making its folder; an empty
    // path: the system names no folder for it. Another file chosen by the
    // technician is told about at once, even after an earlier message.
    void Open(const std::string& path);
    void OpenChosen(const std::string& path);

    const std::string& Path() const { return path; }
    // The store while the file is open (perhaps for reading only), else null.
    HistoryStore* Store();
    bool Writable() const { return store.Writable(); }
    bool ReadOnly() const { return store.IsOpen() && !store.Writable(); }

    // "History: C:\Users\…\history.sqlite", "History: … (read only)",
    // "History: off (… cannot be used)".
    std::string StatusText() const;

    // Each adds its event while the store is writable; a failure keeps its
    // message for TakeMessage, the first one only.
    void Add(const VisitEvent& visit);
    void Add(const WriteEventRecord& write);
    void Add(const CalibrationEvent& calibration);

    // The message the technician has not yet been told, taken; nothing when
    // none is due (all went well, or one message was told already).
    std::optional<std::string> TakeMessage();
    // The same message as one line for a console, "PATH: PROBLEM; nothing is
    // kept", taken instead of it.
    std::optional<std::string> TakeLine();

private:
    void Opened(const HistoryResult& result);
    void Failed(const HistoryResult& result);
    void Tell(std::string message, std::string line);

    SqliteHistoryStore store;
    std::string path;
    std::optional<std::string> pending;
    std::optional<std::string> pendingLine;
    bool told{};
    bool failedWrite{};
};

// The messages' caption.
inline constexpr const char* HistoryCaption = "Service history";
