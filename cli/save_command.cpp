#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/text_file.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/local_time.h"

#include "version.h"

int RunSave(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage("save needs a FILE, or - for standard output (see vq8ctl save --help)");
        return ExitUsage;
    }
    const std::string& path = line.words[0];
    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    ConfigurationFile file;
    const std::vector<ValueReadFailure> failed = ReadValues(session.Link(), SaveReads, file.device);
    session.KeepVisit(file.device, SaveReads, failed);
    if (!failed.empty()) {
        PrintMessage(UnansweredReadsText(failed) + " Nothing was saved.");
        for (const ValueReadFailure& failure : failed) PrintMessage(FailureText(failure.failure));
        return ExitDeviceFailed;
    }
    if (const std::optional<std::string> why = UnsavableValue(file.device)) {
        PrintMessage("The configuration cannot be saved: " + *why + ".");
        return ExitDeviceFailed;
    }
    file.toolVersion = VQ8_VERSION_TEXT;
    file.savedAt = TimeText(LocalTimeNow());
    const std::string json = ConfigurationJson(file);
    if (path == "-") {
        MakeStandardOutputBinary();
        PrintResult(json);
        return ExitDone;
    }
    if (const std::optional<std::string> error = ReplaceFile(path, json)) {
        PrintMessage(path + ": the file could not be written: " + *error + ". Nothing was saved.");
        return ExitUsage;
    }
    return ExitDone;
}
