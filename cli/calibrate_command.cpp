#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/output.h"

int RunCalibrate(const CommandLine&) {
    PrintMessage("calibrate: not built yet");
    return ExitUsage;
}
