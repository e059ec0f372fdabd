#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/history_policy.h"
#include "cli/history_text.h"
#include "cli/output.h"
#include "cli/text_file.h"
#include "core/calibration_policy.h"
#include "core/formatted_text.h"
#include "core/json_checked.h"
#include "core/logo_image.h"
#include "history/history_location.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "language/translation.h"

#include "version.h"

#include <algorithm>
#include <vector>

namespace {

// A text on one line: each line break as \n.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string ShownPolicy(const CalibrationPolicy& policy) {
    std::size_t width = 0;
    for (const std::string& key : PolicyKeys()) width = std::max(width, key.size());
    std::string text;
    for (const std::string& key : PolicyKeys()) {
        std::string line = key + std::string(width + 2 - key.size(), ' ') + OneLine(PolicyValueText(policy, key));
        const std::string unit = PolicyKeyUnit(key);
        if (!unit.empty() && PolicyValueText(policy, key) != "none") line += " " + unit;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::string InForceLine(const PolicyInForce& inForce) {
    if (inForce.rowId.empty()) return std::string(Tr("In force: the tool's defaults (the history holds no change of the policy).")) + "\n";
    // TRANSLATORS: when the policy in force was set (UTC), by whom, and why.
    return FormattedText(Tr("In force since %s, set by %s: %s"), inForce.setAtUtc.c_str(), inForce.setBy.c_str(),
                         OneLine(inForce.reason).c_str()) +
           "\n";
}

int Show(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage(Tr("policy show takes no more words (see vq8ctl policy --help)"));
        return ExitUsage;
    }
    const CurrentPolicyReading reading = PolicyOfHistory(line);
    if (!reading.problem.empty()) {
        PrintMessage(HistoryMessage(reading.problem));
        return ExitUsage;
    }
    if (line.json) {
        PrintResult(PolicyJson(reading.inForce.policy, VQ8_VERSION_TEXT));
        return ExitDone;
    }
    PrintResult(ShownPolicy(reading.inForce.policy) + InForceLine(reading.inForce));
    return ExitDone;
}

int Changes(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage(Tr("policy changes takes no more words (see vq8ctl policy --help)"));
        return ExitUsage;
    }
    SqliteHistoryStore store;
    if (const int opened = OpenHistoryToRead(line, store); opened != ExitDone) return opened;
    std::string text;
    for (const PolicyChangeEvent& change : store.PolicyChanges()) {
        const std::string what = change.problem.empty()
                                     ? PolicyChangesText(PolicyDifferences(change.before, change.after))
                                     : change.problem;
        text += FormattedText("%s  %s  %s  %s: %s\n", EventTimeText(change.place).c_str(), change.place.user.c_str(),
                              change.place.computer.c_str(), OneLine(change.reason).c_str(), what.c_str());
    }
    if (text.empty()) text = std::string(Tr("The history holds no change of the policy: the tool's defaults are in force.")) + "\n";
    PrintResult(text);
    return ExitDone;
}

// The reason of a change: --reason, not empty.
std::optional<std::string> Reason(const CommandLine& line) {
    const std::optional<std::string> reason = line.Value("--reason");
    if (!reason || reason->find_first_not_of(" \t") == std::string::npos) {
        PrintMessage(Tr("a change of the calibration policy needs --reason TEXT: why it changes (nothing was changed)"));
        return std::nullopt;
    }
    return reason;
}

// The history opened for the change; ExitDone or the code, said.
int OpenToChange(const CommandLine& line, SqliteHistoryStore& store) {
    if (line.noHistory) {
        PrintMessage(Tr("policy: with --no-history there is no history to keep the policy in"));
        return ExitUsage;
    }
    const std::string path = line.history.empty() ? DefaultHistoryPath() : line.history;
    if (path.empty()) {
        PrintMessage(Tr("history: the system names no folder for the history; name a file with --history"));
        return ExitUsage;
    }
    if (const std::optional<std::string> problem = MakeHistoryFolder(path)) {
        // TRANSLATORS: the history's file and why it cannot be changed.
        PrintMessage(Formatted(Tr("history: %s: %s: nothing was changed"), path.c_str(), problem->c_str()));
        return ExitUsage;
    }
    const HistoryResult opened = store.Open(path);
    if (!opened.ok || !store.Writable()) {
        const std::string why = opened.problem.empty() ? std::string(Tr("it cannot be written")) : opened.problem;
        PrintMessage(Formatted(Tr("history: %s: %s: nothing was changed"), path.c_str(), why.c_str()));
        return ExitUsage;
    }
    return ExitDone;
}

int Set(const CommandLine& line) {
    if (line.words.size() < 3 || line.words.size() % 2 == 0) {
        PrintMessage(Tr("policy set needs KEY VALUE, or several KEY VALUE pairs (see vq8ctl policy --help)"));
        return ExitUsage;
    }
    const std::optional<std::string> reason = Reason(line);
    if (!reason) return ExitUsage;
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t index = 1; index + 1 < line.words.size(); index += 2) {
        const std::string& key = line.words[index];
        std::string value = line.words[index + 1];
        // The logo is named by its file, and kept as the file's bytes.
        if (key == "organisation.logo" && value != "none") {
            const FileText file = ReadFileText(value, MaxLogoSize);
            if (!file.opened || file.tooLarge) {
                const std::string why = file.tooLarge ? std::string(Tr("the file is larger than 256 KiB")) : file.error;
                // TRANSLATORS: a file, why, and what became of the change.
                PrintMessage(Formatted(Tr("%s: %s: nothing was changed"), value.c_str(), why.c_str()));
                return ExitUsage;
            }
            value = file.text;
        }
        values.emplace_back(key, value);
    }
    SqliteHistoryStore store;
    if (const int opened = OpenToChange(line, store); opened != ExitDone) return opened;
    const CurrentPolicyReading current = CurrentPolicy(store);
    CalibrationPolicy after = current.inForce.policy;
    if (const std::optional<PolicyValueProblem> problem = SetPolicyValues(after, values)) {
        PrintMessage(Formatted(Tr("%s: nothing was changed"), PolicyProblemText(*problem).c_str()));
        return ExitUsage;
    }
    const std::vector<PolicyDifference> differences = PolicyDifferences(current.inForce.policy, after);
    const HistoryResult kept = ChangePolicy(store, after, *reason, EventPlaceNow(""));
    if (!kept.ok) {
        PrintMessage(PolicyMessage(kept.problem));
        return ExitUsage;
    }
    PrintResult(PolicyChangesText(differences) + "\n");
    return ExitDone;
}

int Load(const CommandLine& line) {
    if (line.words.size() != 2) {
        PrintMessage(Tr("policy load needs one FILE (see vq8ctl policy --help)"));
        return ExitUsage;
    }
    const std::optional<std::string> reason = Reason(line);
    if (!reason) return ExitUsage;
    const std::string& path = line.words[1];
    const FileText file = ReadFileText(path, MaxPolicyFileSize);
    if (!file.opened) {
        PrintMessage(Formatted(Tr("%s: %s: nothing was changed"), path.c_str(), file.error.c_str()));
        return ExitUsage;
    }
    const PolicyReading reading =
        file.tooLarge ? PolicyReading{std::nullopt, {FirstLinePlace(), Tr("the file is larger than 512 KiB")}} : ReadPolicy(file.text);
    if (!reading.policy) {
        PrintMessage(Formatted(Tr("%s: nothing was changed"), FileProblemText(path, reading.problem).c_str()));
        return ExitUsage;
    }
    SqliteHistoryStore store;
    if (const int opened = OpenToChange(line, store); opened != ExitDone) return opened;
    const std::vector<PolicyDifference> differences = PolicyDifferences(CurrentPolicy(store).inForce.policy, *reading.policy);
    const HistoryResult kept = ChangePolicy(store, *reading.policy, *reason, EventPlaceNow(""));
    if (!kept.ok) {
        PrintMessage(PolicyMessage(kept.problem));
        return ExitUsage;
    }
    PrintResult(PolicyChangesText(differences) + "\n");
    return ExitDone;
}

int Save(const CommandLine& line) {
    if (line.words.size() != 2) {
        PrintMessage(Tr("policy save needs one FILE, or - for standard output (see vq8ctl policy --help)"));
        return ExitUsage;
    }
    const CurrentPolicyReading reading = PolicyOfHistory(line);
    if (!reading.problem.empty()) {
        PrintMessage(HistoryMessage(reading.problem));
        return ExitUsage;
    }
    const std::string text = PolicyJson(reading.inForce.policy, VQ8_VERSION_TEXT);
    const std::string& path = line.words[1];
    if (path == "-") {
        PrintResult(text);
        return ExitDone;
    }
    if (const std::optional<std::string> error = ReplaceFile(path, text)) {
        PrintMessage(Formatted(Tr("%s: the policy could not be written: %s"), path.c_str(), error->c_str()));
        return ExitUsage;
    }
    return ExitDone;
}

}  // namespace

int RunPolicy(const CommandLine& line) {
    const std::string action = line.words.empty() ? std::string() : line.words[0];
    if (action != "set" && action != "load" && line.Has("--reason")) {
        PrintMessage(Tr("--reason goes with policy set and policy load"));
        return ExitUsage;
    }
    if (action == "show") return Show(line);
    if (action == "changes") return Changes(line);
    if (action == "set") return Set(line);
    if (action == "load") return Load(line);
    if (action == "save") return Save(line);
    // TRANSLATORS: the words after "needs" are typed as they are.
    PrintMessage(Tr("policy needs show, changes, set, load or save (see vq8ctl policy --help)"));
    return ExitUsage;
}
