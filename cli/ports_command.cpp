#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "demo/demo_transmitter.h"
#include "language/translation.h"
#include "link/serial_port_list.h"

int RunPorts(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage(Tr("ports takes no arguments (see vq8ctl ports --help)"));
        return ExitUsage;
    }
    std::string text;
    for (const ListedPort& port : ListSerialPorts()) {
        text += port.description.empty() ? port.path + "\n" : port.path + "  " + port.description + "\n";
    }
    text += std::string(DemoPortName) + "  " + Tr(DemoPortDescription) + "\n";
    PrintResult(text);
    return ExitDone;
}
