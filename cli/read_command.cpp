#include "cli/commands.h"
#include "cli/device_report.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "language/translation.h"

int RunRead(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage(Tr("read takes no arguments (see vq8ctl read --help)"));
        return ExitUsage;
    }
    Session session(line);
    // The window's connect: the identity, the values, one poll, the visit.
    if (const int connected = session.Connect(WholeConnect()); connected != ExitDone) return connected;
    DeviceReport report;
    report.device = session.Connected().device;
    report.failures = session.Connected().failures;
    report.live = session.Connected().live;
    PrintResult(line.json ? ReportJson(report) : ReportLines(report));
    for (const ValueReadFailure& failure : report.failures) PrintMessage(FailureText(failure.failure));
    for (const RequestFailure& failure : report.live.failures) PrintMessage(FailureText(failure));
    return report.failures.empty() && report.live.failures.empty() ? ExitDone : ExitDeviceFailed;
}
