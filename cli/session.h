#pragma once

#include "cli/command_history.h"
#include "cli/command_line.h"
#include "demo/demo_transmitter.h"
#include "link/trace_file.h"
#include "link/transmitter_link.h"
#include "session/transmitter_session.h"

#include <string>
#include <vector>

// The transmitter one command works with: the port given with --port or
// found by a search, the communication trace of --trace, and the connect of
// its TransmitterSession, as the window's. The port is closed when the
// session ends, however the command ends. What the command does on the
// transmitter goes into the service history (CommandHistory). The
// demonstration transmitter is its port "demo", made afresh for each run;
// its events are kept marked as a demonstration's.
class Session {
public:
    explicit Session(const CommandLine& commandLine);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the trace when one is asked for; ExitDone, or ExitUsage with
    // the message said.
    int StartTrace();
    // Connects as the window does (the identity, once, then what `plan`
    // reads) to the port given or found; ExitDone, or the exit code with
    // its message said. What the plan read is in Connected().
    int Connect(const ConnectPlan& plan = IdentityOnly());

    TransmitterSession& Device() { return device; }
    TransmitterLink& Link() { return device.Link(); }
    const std::string& Port() const { return device.Port(); }
    const std::string& Identity() const { return connected.connection.identity; }
    const ConnectReport& Connected() const { return connected; }
    const char* StartedBy() const { return history.StartedBy(); }

    // Called when the probe is asked into a calibration standard: the demo's
    // probe goes into that buffer (4.01, 7.00, 10.01), unless --demo-buffer
    // holds it where it is.
    void ProbeIntoStandard(double standard);

    // The service history of the command, at this port.
    void KeepVisit(const DeviceConfiguration& read, const std::vector<ConfigurationValue>& values,
                   const std::vector<ValueReadFailure>& failures) {
        device.KeepVisit(read, values, failures);
    }
    void KeepWrite(const WriteFacts& facts) { device.KeepWrite(facts, history.StartedBy()); }
    void KeepCalibration(const CalibrationRecord& record);
    // The events kept while it lives are one action's, in one commit.
    CommandHistory::Action HistoryAction() { return CommandHistory::Action(history); }

private:
    const CommandLine& line;
    TraceFile trace;
    DemoTransmitter demo;  // before the session's link, which may open it
    CommandHistory history;
    TransmitterSession device;
    ConnectReport connected;
};

// The ports a search tries when none is named, in the order the tool lists them.
std::vector<std::string> PortsToSearch();

// Searches `ports` as File > Find transmitter does, each other port's
// result said as a message; the port found, or empty.
std::string FindTransmitter(TransmitterLink& link, const std::vector<std::string>& ports);

// "PORT: no such device", "PORT: held by another program", ...
std::string RefusedPortText(const std::string& port, SerialOpenError error);
