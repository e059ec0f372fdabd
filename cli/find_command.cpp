#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "language/translation.h"

int RunFind(const CommandLine& line) {
    std::vector<std::string> ports = line.words;
    if (ports.empty() && !line.port.empty()) ports.push_back(line.port);
    if (ports.empty()) ports = PortsToSearch();
    Session session(line);
    if (const int traced = session.StartTrace(); traced != ExitDone) return traced;
    if (ports.empty()) {
        PrintMessage(Tr("no serial port is listed"));
        return ExitNoTransmitter;
    }
    const std::string found = FindTransmitter(session.Link(), ports);
    if (found.empty() && Interrupted()) return ExitInterrupted;
    if (found.empty()) {
        PrintMessage(Tr("no compatible transmitter found"));
        return ExitNoTransmitter;
    }
    PrintResult(found + "\n");
    return ExitDone;
}
