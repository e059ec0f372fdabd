#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/text_file.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/formatted_text.h"
#include "core/local_time.h"
#include "language/translation.h"

#include "version.h"

int RunSave(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage(Tr("save needs a FILE, or - for standard output (see vq8ctl save --help)"));
        return ExitUsage;
    }
    const std::string& path = line.words[0];
    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    ConfigurationFile file;
    const std::vector<ValueReadFailure> failed = ReadValues(session.Link(), SaveReads, file.device);
    session.KeepVisit(file.device, SaveReads, failed);
    if (!failed.empty()) {
        PrintMessage(TwoSentences(UnansweredReadsText(failed), Tr("Nothing was saved.")));
        for (const ValueReadFailure& failure : failed) PrintMessage(FailureText(failure.failure));
        return ExitDeviceFailed;
    }
    if (const std::optional<std::string> why = UnsavableValue(file.device)) {
        PrintMessage(Formatted(Tr("The configuration cannot be saved: %s."), why->c_str()));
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
        PrintMessage(TwoSentences(Formatted(Tr("%s: the file could not be written: %s."), path.c_str(), error->c_str()),
                                  Tr("Nothing was saved.")));
        return ExitUsage;
    }
    return ExitDone;
}
