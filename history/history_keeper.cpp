#include "history/history_keeper.h"

#include "history/history_location.h"

#include <utility>

namespace {

constexpr const char* WorksOn =
    "\n\nThe tool works on without keeping the history. Another file can be chosen with File > History database...";

}  // namespace

void HistoryKeeper::Open(const std::string& file) {
    store.Close();
    path = file;
    failedWrite = false;
    if (path.empty()) {
        Tell("The system names no folder for the service history, so none is kept." + std::string(WorksOn),
             "the system names no folder for it; nothing is kept");
        return;
    }
    if (const std::optional<std::string> problem = MakeHistoryFolder(path)) {
        Tell("The folder of the service history " + path + " cannot be made: " + *problem + "." + WorksOn,
             path + ": the folder cannot be made: " + *problem + "; nothing is kept");
        return;
    }
    Opened(store.Open(path));
}

void HistoryKeeper::OpenChosen(const std::string& file) {
    told = false;
    pending.reset();
    pendingLine.reset();
    Open(file);
}

HistoryStore* HistoryKeeper::Store() {
    return store.IsOpen() ? &store : nullptr;
}

std::string HistoryKeeper::StatusText() const {
    if (path.empty()) return "History: off";
    if (!store.IsOpen()) return "History: off (" + path + " cannot be used)";
    if (!store.Writable()) return "History: " + path + " (read only)";
    if (failedWrite) return "History: " + path + " (the last event was not kept)";
    return "History: " + path;
}

void HistoryKeeper::Opened(const HistoryResult& result) {
    if (!result.ok) {
        Tell("The service history " + path + " cannot be used: " + result.problem +
                 ".\n\nThe file is left as it is." + WorksOn,
             path + ": " + result.problem + "; the file is left as it is and nothing is kept");
        return;
    }
    // A newer schema opens for reading, with its reason.
    if (!store.Writable()) {
        Tell("The service history " + path + " is shown but not added to: " + result.problem +
                 ".\n\nThe tool works on without keeping new events.",
             path + ": " + result.problem + "; nothing is kept");
    }
}

void HistoryKeeper::Failed(const HistoryResult& result) {
    if (result.ok) {
        failedWrite = false;
        return;
    }
    failedWrite = true;
    Tell("An event could not be added to the service history " + path + ": " + result.problem +
             ".\n\nNothing of it was kept; what was done on the transmitter stands. The tool works on and tells this "
             "once.",
         path + ": an event could not be added: " + result.problem + "; nothing of it is kept");
}

void HistoryKeeper::Add(const VisitEvent& visit) {
    Keep(visit);
}

void HistoryKeeper::Add(const WriteEventRecord& write) {
    Keep(write);
}

void HistoryKeeper::Add(const CalibrationEvent& calibration) {
    Keep(calibration);
}

void HistoryKeeper::Keep(KeptEvent event) {
    if (!store.Writable()) return;
    if (InAction()) {
        actionEvents.push_back(std::move(event));
        return;
    }
    Failed(store.AddEvents({std::move(event)}));
}

void HistoryKeeper::BeginAction() {
    ++actionDepth;
}

void HistoryKeeper::EndAction() {
    if (actionDepth == 0 || --actionDepth > 0) return;
    std::vector<KeptEvent> events = std::exchange(actionEvents, {});
    // The store opened meanwhile may be read only: then, as for any event, nothing is kept.
    if (!events.empty() && store.Writable()) Failed(store.AddEvents(events));
}

void HistoryKeeper::Tell(std::string message, std::string line) {
    if (told) return;
    told = true;
    pending = std::move(message);
    pendingLine = std::move(line);
}

std::optional<std::string> HistoryKeeper::TakeMessage() {
    pendingLine.reset();
    return std::exchange(pending, std::nullopt);
}

std::optional<std::string> HistoryKeeper::TakeLine() {
    pending.reset();
    return std::exchange(pendingLine, std::nullopt);
}
