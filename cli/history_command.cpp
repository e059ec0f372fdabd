#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/history_text.h"
#include "cli/output.h"
#include "core/local_time.h"
#include "core/time_stamp.h"
#include "core/csv_text.h"
#include "core/formatted_text.h"
#include "core/value_text.h"
#include "history/history_export.h"
#include "history/policy_history.h"
#include "history/transmitter_due.h"
#include "language/text_language.h"
#include "language/translation.h"

#include <nlohmann/json.hpp>

#include "version.h"

namespace {

constexpr long MaxDueDays = 3650;

// `history --due [DAYS]`: the transmitters due within DAYS, the most overdue
// first; ExitRuleNotMet when there are any.
int ListDue(const CommandLine& line, SqliteHistoryStore& store) {
    const std::string given = line.Value("--due").value_or("");
    long days = 0;
    if (!given.empty()) {
        if (given.size() > 4 || given.find_first_not_of("0123456789") != std::string::npos ||
            std::stol(given) > MaxDueDays) {
            PrintMessage(Formatted(Tr("--due \"%s\" is not a number of days from 0 to 3650"), given.c_str()));
            return ExitUsage;
        }
        days = std::stol(given);
    }
    const CurrentPolicyReading policy = CurrentPolicy(store);
    if (!policy.problem.empty()) PrintMessage(HistoryMessage(store.Path() + ": " + policy.problem));
    const TimeStamp now = LocalTimeNow();
    std::vector<TransmitterDue> due;
    for (TransmitterDue& transmitter : DueOfTransmitters(store, policy.inForce.policy, {now.year, now.month, now.day})) {
        if (DueWithin(transmitter.due, days)) due.push_back(std::move(transmitter));
    }
    const auto dateText = [](const TransmitterDue& row) {
        return row.calibrationDate ? DateText(*row.calibrationDate) : std::string();
    };
    const auto dueDay = [](const TransmitterDue& row) {
        return row.due.dueDay ? CalendarDayText(*row.due.dueDay) : std::string();
    };
    if (line.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const TransmitterDue& row : due) {
            list.push_back({{"serialNumber", *row.transmitter.serialNumber},
                            {"identity", row.transmitter.identity},
                            {"probeType", row.probeType ? nlohmann::ordered_json(ProbeTypeName(*row.probeType)) : nullptr},
                            {"calibrationDate", row.calibrationDate ? nlohmann::ordered_json(dateText(row)) : nullptr},
                            {"dueDate", row.due.dueDay ? nlohmann::ordered_json(dueDay(row)) : nullptr},
                            {"due", DueText(row.due, TextLanguage::English())}});
        }
        PrintResult(nlohmann::ordered_json{{"withinDays", days}, {"due", list}}.dump(2, ' ', false,
                                                                                  nlohmann::ordered_json::error_handler_t::replace) +
                    "\n");
    } else if (line.Has("--csv")) {
        std::string text = CsvRecord({"serial number", "identity", "probe type", "calibration date", "due date", "due"});
        for (const TransmitterDue& row : due) {
            text += CsvRecord({std::to_string(*row.transmitter.serialNumber), row.transmitter.identity,
                               row.probeType ? ProbeTypeName(*row.probeType) : "", dateText(row), dueDay(row),
                               DueText(row.due, TextLanguage::English())});
        }
        PrintResult(text);
    } else if (due.empty()) {
        PrintResult(days == 0 ? std::string(Tr("No transmitter is due.")) + "\n"
                              : FormattedText(TrN("No transmitter is due within %ld day.", "No transmitter is due within %ld days.",
                                                  static_cast<unsigned long>(days)),
                                              days) +
                                    "\n");
    } else {
        PrintResult(DueTable(due));
    }
    return due.empty() ? ExitDone : ExitRuleNotMet;
}

}  // namespace

int RunHistory(const CommandLine& line) {
    if (line.words.size() > 1) {
        PrintMessage(Tr("history takes one SERIAL at most (see vq8ctl history --help)"));
        return ExitUsage;
    }
    if (line.json && line.Has("--csv")) {
        PrintMessage(Tr("history prints --json or --csv, not both"));
        return ExitUsage;
    }
    std::optional<std::int32_t> serial;
    if (!line.words.empty()) {
        serial = SerialArgument(line.words[0]);
        if (!serial) {
            PrintMessage(Formatted(Tr("\"%s\" is no serial number"), line.words[0].c_str()));
            return ExitUsage;
        }
    }
    if (line.Has("--due") && !line.words.empty()) {
        PrintMessage(Tr("history --due lists every transmitter: it takes no SERIAL"));
        return ExitUsage;
    }
    SqliteHistoryStore store;
    if (const int opened = OpenHistoryToRead(line, store); opened != ExitDone) return opened;
    if (line.Has("--due")) return ListDue(line, store);
    std::vector<TransmitterSummary> transmitters = TransmittersShown(store, DemonstrationsOf(line));
    if (serial) {
        const std::optional<TransmitterSummary> found = TransmitterOf(store, *serial, DemonstrationsOf(line));
        if (!found) {
            PrintMessage(Formatted(Tr("history: %s: no transmitter with serial number %ld"), store.Path().c_str(),
                                   static_cast<long>(*serial)));
            return ExitUsage;
        }
        transmitters = {*found};
    }
    if (line.Has("--csv")) {
        PrintResult(HistoryCsv(store, transmitters));
        return ExitDone;
    }
    if (line.json) {
        PrintResult(HistoryJson(store, transmitters, VQ8_VERSION_TEXT));
        return ExitDone;
    }
    if (!serial) {
        PrintResult(TransmitterTable(store, transmitters, DayText(LocalTimeNow())));
        return ExitDone;
    }
    const TransmitterEvents events = EventsOf(store, transmitters.front());
    std::string text = EventLines(events);
    if (const std::optional<std::string> ageing = AgeingLine(events)) text += *ageing + "\n";
    PrintResult(text);
    return ExitDone;
}
