#include "cli/commands.h"
#include "cli/device_report.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/configuration_values.h"
#include "core/live_values.h"

int RunRead(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage("read takes no arguments (see vq8ctl read --help)");
        return ExitUsage;
    }
    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    // The transactions of the window's connect: the identity, the values, one poll.
    DeviceReport report;
    report.device.identity = session.Identity();
    report.failures = ReadValues(session.Link(), ConnectReads, report.device);
    report.live = PollLiveValues(session.Link());
    session.KeepVisit(report.device, ConnectReads, report.failures);
    PrintResult(line.json ? ReportJson(report) : ReportLines(report));
    for (const ValueReadFailure& failure : report.failures) PrintMessage(FailureText(failure.failure));
    for (const RequestFailure& failure : report.live.failures) PrintMessage(FailureText(failure));
    return report.failures.empty() && report.live.failures.empty() ? ExitDone : ExitDeviceFailed;
}
