#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"

int RunPorts(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage("ports takes no arguments (see vq8ctl ports --help)");
        return ExitUsage;
    }
    std::string text;
    for (const std::string& port : PortsToSearch()) text += port + "\n";
    PrintResult(text);
    return ExitDone;
}
