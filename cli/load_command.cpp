#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/text_file.h"
#include "cli/writable_names.h"
#include "cli/yes_no_question.h"
#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/formatted_text.h"
#include "core/unconfirmed_write.h"
#include "core/value_writes.h"
#include "language/translation.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

const char* NothingWritten() {
    return Tr("Nothing was written to the transmitter.");
}

// A message and the sentence that nothing was written.
void SayNothingWritten(const std::string& message) {
    PrintMessage(TwoSentences(message, NothingWritten()));
}

// The file, checked whole as the window checks it; nothing with the message said.
std::optional<ConfigurationFile> CheckedFile(const std::string& path) {
    const FileText content = ReadFileText(path, MaxConfigurationFileSize);
    if (!content.opened) {
        // TRANSLATORS: the file's name and the system's reason.
        SayNothingWritten(Formatted(Tr("%s: the file cannot be opened: %s."), path.c_str(), content.error.c_str()));
        return std::nullopt;
    }
    const ConfigurationReading reading =
        content.tooLarge ? ConfigurationReading{std::nullopt, FileTooLarge()} : ReadConfiguration(content.text);
    if (!reading.file) {
        // TRANSLATORS: a problem of a file ("FILE: key "damping": 31 is outside 0 to 30") ended as a sentence.
        SayNothingWritten(Formatted(TrC("sentence", "%s."), FileProblemText(path, reading.problem).c_str()));
        return std::nullopt;
    }
    return reading.file;
}

// The values of --only, each a key of a value the tool writes.
std::optional<std::set<WritableValue>> OnlyValues(const CommandLine& line) {
    std::set<WritableValue> values;
    const auto found = line.options.find("--only");
    if (found == line.options.end()) return values;
    for (const std::string& list : found->second) {
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string key = list.substr(start, comma - start);
            const std::optional<WritableValue> value = WritableOfKey(key);
            if (!value) {
                // TRANSLATORS: %s is the key as typed; the keys after the colon are typed as they are.
                PrintMessage(Formatted(Tr("--only: \"%s\" is no key the tool writes: probeType, damping, offset, slope, "
                                          "depth, min, max or calibrationDate"),
                                       key.c_str()));
                return std::nullopt;
            }
            values.insert(*value);
            start = comma + 1;
        }
    }
    return values;
}

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + "  " : text + std::string(width - text.size() + 2, ' ');
}

std::string DifferenceTable(const std::vector<ValueDifference>& differences) {
    std::size_t keyWidth = 3;
    std::size_t deviceWidth = 6;
    for (const ValueDifference& difference : differences) {
        keyWidth = std::max(keyWidth, std::string(FileKey(difference.value)).size());
        deviceWidth = std::max(deviceWidth, difference.deviceText.size());
    }
    // TRANSLATORS: the heads of vq8ctl load's table: the file's key, the value in the transmitter, the value in the file.
    std::string table = Padded(Tr("key"), keyWidth) + Padded(Tr("device"), deviceWidth) + Tr("file") + "\n";
    for (const ValueDifference& difference : differences) {
        table += Padded(FileKey(difference.value), keyWidth) + Padded(difference.deviceText, deviceWidth) +
                 difference.fileText + "\n";
    }
    return table;
}

// The answer to the question; nothing when none came.
std::optional<bool> AskToWrite(std::size_t count) {
    const auto n = static_cast<unsigned long>(count);
    return AskYesNo(Formatted(TrN("Write these %lu value?", "Write these %lu values?", n), n));
}

}  // namespace

int RunLoad(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage(Tr("load needs a FILE (see vq8ctl load --help)"));
        return ExitUsage;
    }
    const std::optional<std::set<WritableValue>> only = OnlyValues(line);
    if (!only) return ExitUsage;
    const std::string& path = line.words[0];
    const std::optional<ConfigurationFile> file = CheckedFile(path);
    if (!file) return ExitUsage;
    const DeviceConfiguration& wanted = file->device;

    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    DeviceConfiguration device;
    device.identity = session.Identity();
    const std::vector<ValueReadFailure> failed = ReadValues(session.Link(), LoadReads, device);
    session.KeepVisit(device, LoadReads, failed);
    if (!failed.empty()) {
        SayNothingWritten(UnansweredReadsText(failed));
        for (const ValueReadFailure& failure : failed) PrintMessage(FailureText(failure.failure));
        return ExitDeviceFailed;
    }
    std::vector<ValueDifference> differences = Differences(device, wanted);
    if (!only->empty()) {
        differences.erase(std::remove_if(differences.begin(), differences.end(),
                                         [&only](const ValueDifference& d) { return only->count(d.value) == 0; }),
                          differences.end());
    }
    if (wanted.serialNumber != device.serialNumber) {
        // TRANSLATORS: the file's serial number and when it was saved, then the transmitter's serial number.
        PrintMessage(Formatted(Tr("this file comes from another transmitter: serial number %ld, saved %s. This "
                                  "transmitter is %ld."),
                               static_cast<long>(wanted.serialNumber), file->savedAt.c_str(),
                               static_cast<long>(device.serialNumber)));
    }
    if (differences.empty()) {
        SayNothingWritten(only->empty() ? Tr("the transmitter holds every value of the file already.")
                                        : Tr("the transmitter holds the file's values of --only already."));
        return ExitDone;
    }
    PrintResult(DifferenceTable(differences));
    if (line.Has("--dry-run")) {
        PrintMessage(std::string("--dry-run: ") + NothingWritten());
        return ExitDone;
    }
    if (!line.Has("--yes")) {
        const std::optional<bool> yes = AskToWrite(differences.size());
        if (!yes) {
            SayNothingWritten(Tr("no answer to the question (--yes answers it)."));
            return ExitUsage;
        }
        if (!*yes) {
            PrintMessage(NothingWritten());
            return ExitDone;
        }
    }
    DeviceConfiguration echoed;
    std::vector<WriteOutcome> outcomes;
    {
        // The writes in one commit, before any of them is shown.
        const CommandHistory::Action action = session.HistoryAction();
        for (const ValueDifference& difference : differences) {
            const WriteOutcome outcome = WriteValue(session.Link(), difference.value, wanted, echoed);
            WriteFacts facts{difference.value, &wanted, WritableValueText(difference.value, device), outcome.confirmed,
                             &echoed, {}};
            if (!outcome.confirmed) facts.failure = WriteFailureOf(outcome.failure);
            session.KeepWrite(facts);
            outcomes.push_back(outcome);
        }
    }
    std::vector<const char*> written;
    std::vector<const char*> refused;
    for (std::size_t index = 0; index < differences.size(); ++index) {
        const ValueDifference& difference = differences[index];
        const WriteOutcome& outcome = outcomes[index];
        if (outcome.confirmed) {
            written.push_back(difference.name);
            PrintResult(EchoText(difference.value, echoed) + "\n");
        } else {
            refused.push_back(difference.name);
            PrintMessage(Formatted(Tr("%s was not written: %s"), FileKey(difference.value), FailureText(outcome.failure).c_str()));
        }
    }
    // TRANSLATORS: %s names the values ("Offset and Slope").
    if (!written.empty()) PrintMessage(Formatted(Tr("Written to the transmitter: %s."), NameList(written).c_str()));
    if (!refused.empty()) PrintMessage(Formatted(Tr("Not confirmed by the transmitter: %s."), NameList(refused).c_str()));
    return refused.empty() ? ExitDone : ExitDeviceFailed;
}
