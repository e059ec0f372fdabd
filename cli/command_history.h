#pragma once

#include "cli/command_line.h"
#include "core/calibration_record.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "history/history_keeper.h"
#include "history/history_recording.h"

#include <optional>
#include <string>
#include <vector>

// What one run of vq8ctl keeps in the service history, as the window
// keeps it: the visit of its connect with the values it read, each write
// with the value before and the echo, started by "vq8ctl COMMAND", and a
// calibration it wrote. The file (--history FILE, else the user's default
// one) is opened at the first event, so that a command that connects to
// nothing never makes it; --no-history keeps nothing. A fault of the
// history is said once on standard error and changes nothing else: not
// the output, not the exit code, not the device work.
class CommandHistory {
public:
    explicit CommandHistory(const CommandLine& commandLine);
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // The visit of a connect at `port`: `read` are the values the command
    // asked for (the identity is the connect's own), `failures` those of
    // them that got no answer; the others are not kept. Its serial number
    // goes with the writes after it.
    void KeepVisit(const std::string& port, const DeviceConfiguration& device,
                   const std::vector<ConfigurationValue>& read, const std::vector<ValueReadFailure>& failures);
    void KeepWrite(const std::string& port, const WriteFacts& facts);
    void KeepCalibration(const std::string& port, const CalibrationRecord& record);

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
    std::optional<std::int32_t> serialNumber;
    HistoryKeeper keeper;
    bool opened{};
};
