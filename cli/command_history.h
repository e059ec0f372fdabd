#pragma once

#include "cli/command_line.h"
#include "history/history_keeper.h"
#include "session/history_sink.h"

#include <string>

// Where one run of vq8ctl keeps its service history, as the window keeps
// it: the events its TransmitterSession makes (the visit of its connect with
// the values it read, each write with the value before and the echo,
// started by "vq8ctl COMMAND") and a calibration it wrote. The file
// (--history FILE, else the user's default one) is opened at the first
// event, so that a command that connects to nothing never makes it;
// --no-history keeps nothing. A fault of the history is said once on
// standard error and changes nothing else: not the output, not the exit
// code, not the device work. The demonstration transmitter's events come
// marked by the session and are kept as such.
class CommandHistory final : public HistorySink {
public:
    explicit CommandHistory(const CommandLine& commandLine);
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // "vq8ctl COMMAND", what started the command's writes.
    const char* StartedBy() const { return startedBy.c_str(); }

    void Keep(const VisitEvent& visit) override;
    void Keep(const WriteEventRecord& write) override;
    void Keep(const CalibrationEvent& calibration) override;

    // One action of the command for as long as it lives (a calibration's
    // writes and record, a load's writes, set's and probe's visit and
    // writes): its events go to the file in one commit when it ends, before
    // the command shows the action as done.
    class Action {
    public:
        explicit Action(CommandHistory& commandHistory) : history(commandHistory) { history.keeper.BeginAction(); }
        ~Action() { history.EndAction(); }
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        CommandHistory& history;
    };

private:
    void EndAction();
    // The keeper with its file open, or null with --no-history.
    HistoryKeeper* Keeper();
    void TellProblem();

    const CommandLine& line;
    std::string startedBy;
    HistoryKeeper keeper;
    bool opened{};
};
