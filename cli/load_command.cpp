#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/text_file.h"
#include "cli/writable_names.h"
#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/unconfirmed_write.h"
#include "core/value_writes.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

constexpr const char* NothingWritten = " Nothing was written to the transmitter.";

// The file, checked whole as the window checks it; nothing with the message said.
std::optional<ConfigurationFile> CheckedFile(const std::string& path) {
    const FileText content = ReadFileText(path, MaxConfigurationFileSize);
    if (!content.opened) {
        PrintMessage(path + ": the file cannot be opened: " + content.error + "." + NothingWritten);
        return std::nullopt;
    }
    const ConfigurationReading reading =
        content.tooLarge ? ConfigurationReading{std::nullopt, FileTooLarge()} : ReadConfiguration(content.text);
    if (!reading.file) {
        PrintMessage(FileProblemText(path, reading.problem) + "." + NothingWritten);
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
                PrintMessage("--only: \"" + key +
                             "\" is no key the tool writes: probeType, damping, offset, slope, depth, min, max or "
                             "calibrationDate");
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
    std::string table = Padded("key", keyWidth) + Padded("device", deviceWidth) + "file\n";
    for (const ValueDifference& difference : differences) {
        table += Padded(FileKey(difference.value), keyWidth) + Padded(difference.deviceText, deviceWidth) +
                 difference.fileText + "\n";
    }
    return table;
}

// The answer to the question; nothing when none came.
std::optional<bool> AskToWrite(std::size_t count) {
    PrintReportLine("Write these " + std::to_string(count) + (count == 1 ? " value" : " values") + "? [y/N]");
    const std::optional<std::string> answer = ReadInputLine();
    if (!answer) return std::nullopt;
    return *answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "Yes";
}

}  // namespace

int RunLoad(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage("load needs a FILE (see vq8ctl load --help)");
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
        PrintMessage(UnansweredReadsText(failed) + NothingWritten);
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
        PrintMessage("this file comes from another transmitter: serial number " + std::to_string(wanted.serialNumber) +
                     ", saved " + file->savedAt + ". This transmitter is " + std::to_string(device.serialNumber) + ".");
    }
    if (differences.empty()) {
        PrintMessage(std::string(only->empty() ? "the transmitter holds every value of the file already."
                                               : "the transmitter holds the file's values of --only already.") +
                     NothingWritten);
        return ExitDone;
    }
    PrintResult(DifferenceTable(differences));
    if (line.Has("--dry-run")) {
        PrintMessage("--dry-run:" + std::string(NothingWritten));
        return ExitDone;
    }
    if (!line.Has("--yes")) {
        const std::optional<bool> yes = AskToWrite(differences.size());
        if (!yes) {
            PrintMessage(std::string("no answer to the question (--yes answers it).") + NothingWritten);
            return ExitUsage;
        }
        if (!*yes) {
            PrintMessage(NothingWritten + 1);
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
            PrintMessage(std::string(FileKey(difference.value)) + " was not written: " + FailureText(outcome.failure));
        }
    }
    if (!written.empty()) PrintMessage("Written to the transmitter: " + NameList(written) + ".");
    if (!refused.empty()) PrintMessage("Not confirmed by the transmitter: " + NameList(refused) + ".");
    return refused.empty() ? ExitDone : ExitDeviceFailed;
}
