#pragma once

#include "cli/command_history.h"
#include "cli/command_line.h"
#include "link/trace_file.h"
#include "link/transmitter_link.h"

#include <string>
#include <vector>

// The transmitter one command works with: the port given with --port or
// found by a search, the communication trace of --trace, and the connect.
// The port is closed when the session ends, however the command ends.
// What the command does on the transmitter goes into the service history
// (CommandHistory).
class Session {
public:
    explicit Session(const CommandLine& commandLine);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the trace when one is asked for; ExitDone, or ExitUsage with
    // the message said.
    int StartTrace();
    // Connects as the window does (the identity, once) to the port given
    // or found; ExitDone, or the exit code with its message said.
    int Connect();

    TransmitterLink& Link() { return link; }
    const std::string& Port() const { return port; }
    const std::string& Identity() const { return identity; }

    // The service history of the command, at this port.
    void KeepVisit(const DeviceConfiguration& device, const std::vector<ConfigurationValue>& read,
                   const std::vector<ValueReadFailure>& failures) {
        history.KeepVisit(port, device, read, failures);
    }
    void KeepWrite(const WriteFacts& facts) { history.KeepWrite(port, facts); }
    void KeepCalibration(const CalibrationRecord& record) { history.KeepCalibration(port, record); }
    // The events kept while it lives are one action's, in one commit.
    CommandHistory::Action HistoryAction() { return CommandHistory::Action(history); }

private:
    const CommandLine& line;
    TraceFile trace;
    TransmitterLink link;
    std::string port;
    std::string identity;
    CommandHistory history;
};

// The ports a search tries when none is named, in the order the tool lists them.
std::vector<std::string> PortsToSearch();

// Searches `ports` as File > Find transmitter does, each other port's
// result said as a message; the port found, or empty.
std::string FindTransmitter(TransmitterLink& link, const std::vector<std::string>& ports);

// "PORT: no such device", "PORT: held by another program", ...
std::string RefusedPortText(const std::string& port, SerialOpenError error);
