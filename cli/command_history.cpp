#include "cli/command_history.h"

#include "cli/output.h"
#include "history/history_location.h"

#include <algorithm>

namespace {

// Every value a visit can hold, in the order of a save.
const std::vector<ConfigurationValue>& AllValues() {
    return SaveReads;
}

}  // namespace

CommandHistory::CommandHistory(const CommandLine& commandLine)
    : line(commandLine), startedBy(std::string(WriteSource::Vq8ctl) + " " + commandLine.command) {}

HistoryKeeper* CommandHistory::Keeper() {
    if (line.noHistory) return nullptr;
    if (!opened) {
        opened = true;
        keeper.Open(line.history.empty() ? DefaultHistoryPath() : line.history);
        TellProblem();
    }
    return &keeper;
}

void CommandHistory::TellProblem() {
    if (const std::optional<std::string> problem = keeper.TakeLine()) PrintMessage("history: " + *problem);
}

void CommandHistory::KeepVisit(const std::string& port, const DeviceConfiguration& device,
                               const std::vector<ConfigurationValue>& read,
                               const std::vector<ValueReadFailure>& failures) {
    // A value the command did not ask for is kept as one that was not read.
    std::vector<ValueReadFailure> notRead = failures;
    for (const ConfigurationValue value : AllValues()) {
        if (value == ConfigurationValue::Identity) continue;
        if (std::find(read.begin(), read.end(), value) == read.end()) notRead.push_back({value, {}});
    }
    const VisitEvent visit = VisitOf(EventPlaceNow(port), device, notRead);
    serialNumber = visit.serialNumber;
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(visit);
    TellProblem();
}

void CommandHistory::KeepWrite(const std::string& port, const WriteFacts& facts) {
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(WriteOf(EventPlaceNow(port), serialNumber, facts, startedBy.c_str()));
    TellProblem();
}

void CommandHistory::KeepCalibration(const std::string& port, const CalibrationRecord& record) {
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(CalibrationEvent{EventPlaceNow(port), record});
    TellProblem();
}

void CommandHistory::EndAction() {
    keeper.EndAction();
    TellProblem();
}
