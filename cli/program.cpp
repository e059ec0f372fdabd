#include "cli/program.h"

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "cli/program_text.h"
#include "language/translation.h"

#include <map>

namespace {

using CommandRun = int (*)(const CommandLine&);

const std::map<std::string, CommandRun> Runs = {
    {"ports", RunPorts}, {"find", RunFind},   {"read", RunRead}, {"watch", RunWatch},         {"set", RunSet},
    {"probe", RunProbe}, {"save", RunSave},   {"load", RunLoad}, {"calibrate", RunCalibrate},
    {"history", RunHistory}, {"certificate", RunCertificate}, {"policy", RunPolicy},
};

int UsageError(const std::string& error) {
    PrintMessage(error);
    PrintReportLine(Tr("Try vq8ctl --help."));
    return ExitUsage;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.line) return UsageError(parsed.error);
    const CommandLine& line = *parsed.line;
    if (line.version) {
        PrintResult(VersionText());
        return ExitDone;
    }
    if (line.help) {
        PrintResult(line.command.empty() ? ProgramHelp() : CommandHelp(line.command));
        return ExitDone;
    }
    if (line.command.empty()) return UsageError(Tr("no command given"));
    return Runs.at(line.command)(line);
}
