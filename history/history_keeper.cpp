#include "history/history_keeper.h"

#include "history/history_location.h"
#include "language/translation.h"

#include <utility>

namespace {

// The last paragraph of a message that no history is kept.
std::string WorksOn() {
    return std::string("\n\n") +
           // TRANSLATORS: "File > History database..." is the window's menu item, as the menu names it in your language.
           Tr("The tool works on without keeping the history. Another file can be chosen with File > History database...");
}

}  // namespace

void HistoryKeeper::Open(const std::string& file) {
    store.Close();
    path = file;
    failedWrite = false;
    if (path.empty()) {
        // TRANSLATORS: the first of two texts is a message box's, the second vq8ctl's message, after "history: ".
        Tell(Tr("The system names no folder for the service history, so none is kept.") + WorksOn(),
             Tr("the system names no folder for it; nothing is kept"));
        return;
    }
    if (const std::optional<std::string> problem = MakeHistoryFolder(path)) {
        // TRANSLATORS: the first %s is the history file's path, the second why.
        Tell(Formatted(Tr("The folder of the service history %s cannot be made: %s."), path.c_str(), problem->c_str()) +
                 WorksOn(),
             Formatted(Tr("%s: the folder cannot be made: %s; nothing is kept"), path.c_str(), problem->c_str()));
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
    // TRANSLATORS: the status bar's history part; %s is the history file's path.
    if (path.empty()) return Tr("History: off");
    if (!store.IsOpen()) return Formatted(Tr("History: off (%s cannot be used)"), path.c_str());
    if (!store.Writable()) return Formatted(Tr("History: %s (read only)"), path.c_str());
    if (failedWrite) return Formatted(Tr("History: %s (the last event was not kept)"), path.c_str());
    return Formatted(Tr("History: %s"), path.c_str());
}

void HistoryKeeper::Opened(const HistoryResult& result) {
    if (!result.ok) {
        Tell(Formatted(Tr("The service history %s cannot be used: %s."), path.c_str(), result.problem.c_str()) + "\n\n" +
                 Tr("The file is left as it is.") + WorksOn(),
             Formatted(Tr("%s: %s; the file is left as it is and nothing is kept"), path.c_str(), result.problem.c_str()));
        return;
    }
    // A newer schema opens for reading, with its reason.
    if (!store.Writable()) {
        Tell(Formatted(Tr("The service history %s is shown but not added to: %s."), path.c_str(), result.problem.c_str()) +
                 "\n\n" + Tr("The tool works on without keeping new events."),
             Formatted(Tr("%s: %s; nothing is kept"), path.c_str(), result.problem.c_str()));
    }
}

void HistoryKeeper::Failed(const HistoryResult& result) {
    if (result.ok) {
        failedWrite = false;
        return;
    }
    failedWrite = true;
    Tell(Formatted(Tr("An event could not be added to the service history %s: %s."), path.c_str(), result.problem.c_str()) +
             "\n\n" +
             Tr("Nothing of it was kept; what was done on the transmitter stands. The tool works on and tells this once."),
         Formatted(Tr("%s: an event could not be added: %s; nothing of it is kept"), path.c_str(), result.problem.c_str()));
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
