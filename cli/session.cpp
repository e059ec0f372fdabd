#include "cli/session.h"

#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "core/transmitter_connection.h"
#include "history/history_location.h"
#include "language/translation.h"
#include "link/open_error_text.h"
#include "link/serial_port_list.h"
#include "link/transmitter_search.h"

Session::Session(const CommandLine& commandLine)
    : line(commandLine), demo(commandLine.demoBuffer.value_or(DemoBuffer::Ph700)), history(commandLine) {
    device.Link().SetPortMaker(&demo);
    device.SetDemonstrationPorts(IsDemoPortName);
    device.SetHistory(&history);
}

Session::~Session() {
    Link().SetTrace(nullptr);
    Link().Close();
}

int Session::StartTrace() {
    if (line.trace.empty()) return ExitDone;
    if (!trace.Open(line.trace)) {
        // TRANSLATORS: %s is the trace's file as --trace names it.
        PrintMessage(Formatted(Tr("%s: the communication trace cannot be written there"), line.trace.c_str()));
        return ExitUsage;
    }
    trace.SetWriteErrorHandler([this] {
        PrintMessage(Formatted(Tr("%s: the communication trace could not be written on"), line.trace.c_str()));
    });
    Link().SetTrace(&trace);
    return ExitDone;
}

int Session::Connect(const ConnectPlan& plan) {
    if (const int traced = StartTrace(); traced != ExitDone) return traced;
    std::string port = line.port;
    if (port.empty()) {
        port = FindTransmitter(Link(), PortsToSearch());
        if (port.empty() && Interrupted()) return ExitInterrupted;
        if (port.empty()) {
            PrintMessage(Tr("no compatible transmitter found"));
            return ExitNoTransmitter;
        }
    }
    connected = device.Connect(port, plan);
    const Connection& connection = connected.connection;
    switch (connection.outcome) {
    case ConnectOutcome::Connected: return ExitDone;
    case ConnectOutcome::NotOpened: PrintMessage(RefusedPortText(port, connection.openError)); return ExitUsage;
    case ConnectOutcome::Silent:
        PrintMessage(Formatted(Tr("%s: the transmitter did not answer the identity request"), port.c_str()));
        return ExitDeviceFailed;
    case ConnectOutcome::Incompatible:
        PrintMessage(port + ": \"" + PrintableIdentity(connection.identity) + "\": " + Tr(IncompatibleText));
        return ExitNoTransmitter;
    }
    return ExitDeviceFailed;
}

void Session::ProbeIntoStandard(double standard) {
    if (!IsDemoPortName(Port()) || line.demoBuffer) return;
    if (const std::optional<DemoBuffer> buffer = DemoBufferOfStandard(standard)) demo.PutProbeInto(*buffer);
}

void Session::KeepCalibration(const CalibrationRecord& record) {
    history.Keep(CalibrationEvent{device.PlaceNow(), record});
}

std::vector<std::string> PortsToSearch() {
    std::vector<std::string> paths;
    for (const ListedPort& port : ListSerialPorts()) paths.push_back(port.path);
    return paths;
}

std::string FindTransmitter(TransmitterLink& link, const std::vector<std::string>& ports) {
    const SearchResult result = SearchPorts(link, ports, [](const std::string&) { return !Interrupted(); });
    const std::string found = result.Found();
    for (const PortProbe& probe : result.probes) {
        if (probe.port != found) PrintReportLine(probe.port + ": " + OutcomeText(probe));
    }
    if (result.stopped) PrintMessage(Tr("the search was stopped"));
    return found;
}

std::string RefusedPortText(const std::string& port, SerialOpenError error) {
    if (error == SerialOpenError::None) return port + ": " + Tr("cannot be opened");
    return port + ": " + OpenErrorText(error);
}
