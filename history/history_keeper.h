#pragma once

#include "history/history_store.h"
#include "history/sqlite_history_store.h"

#include <optional>
#include <string>
#include <vector>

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
    // message for TakeMessage, the first one only. Within an action the
    // event waits for the action's end.
    void Add(const VisitEvent& visit);
    void Add(const WriteEventRecord& write);
    void Add(const CalibrationEvent& calibration);

    // The events added from BeginAction to its EndAction are one user
    // action's (a calibration's writes and record, a Load configuration's
    // writes): the outermost EndAction hands them to the store in one
    // transaction, one flush to the disk, all of them kept or none, and a
    // failure is told as an event's. HistoryAction pairs the two calls.
    void BeginAction();
    void EndAction();
    bool InAction() const { return actionDepth > 0; }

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
    void Keep(KeptEvent event);

    SqliteHistoryStore store;
    std::string path;
    std::optional<std::string> pending;
    std::optional<std::string> pendingLine;
    bool told{};
    bool failedWrite{};
    int actionDepth{};
    std::vector<KeptEvent> actionEvents;
};

// One user action in the history for as long as it lives: the events
// added meanwhile go to the file in one commit when it ends.
class HistoryAction {
public:
    explicit HistoryAction(HistoryKeeper& historyKeeper) : keeper(historyKeeper) { keeper.BeginAction(); }
    ~HistoryAction() { keeper.EndAction(); }
    HistoryAction(const HistoryAction&) = delete;
    HistoryAction& operator=(const HistoryAction&) = delete;

private:
    HistoryKeeper& keeper;
};

// The messages' caption.
inline constexpr const char* HistoryCaption = "Service history";
