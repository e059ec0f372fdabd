#include "cli/command_history.h"

#include "cli/output.h"
#include "history/history_location.h"
#include "history/history_recording.h"
#include "language/translation.h"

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
    if (const std::optional<std::string> problem = keeper.TakeLine()) PrintMessage(HistoryMessage(*problem));
}

void CommandHistory::Keep(const VisitEvent& visit) {
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(visit);
    TellProblem();
}

void CommandHistory::Keep(const WriteEventRecord& write) {
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(write);
    TellProblem();
}

void CommandHistory::Keep(const CalibrationEvent& calibration) {
    HistoryKeeper* const history = Keeper();
    if (history == nullptr) return;
    history->Add(calibration);
    TellProblem();
}

void CommandHistory::EndAction() {
    keeper.EndAction();
    TellProblem();
}
