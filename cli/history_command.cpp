#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/history_text.h"
#include "cli/output.h"
#include "core/local_time.h"
#include "core/time_stamp.h"
#include "history/history_export.h"

#include "version.h"

int RunHistory(const CommandLine& line) {
    if (line.words.size() > 1) {
        PrintMessage("history takes one SERIAL at most (see vq8ctl history --help)");
        return ExitUsage;
    }
    if (line.json && line.Has("--csv")) {
        PrintMessage("history prints --json or --csv, not both");
        return ExitUsage;
    }
    std::optional<std::int32_t> serial;
    if (!line.words.empty()) {
        serial = SerialArgument(line.words[0]);
        if (!serial) {
            PrintMessage("\"" + line.words[0] + "\" is no serial number");
            return ExitUsage;
        }
    }
    SqliteHistoryStore store;
    if (const int opened = OpenHistoryToRead(line, store); opened != ExitDone) return opened;
    std::vector<TransmitterSummary> transmitters = store.Transmitters();
    if (serial) {
        const std::optional<TransmitterSummary> found = TransmitterOf(store, *serial);
        if (!found) {
            PrintMessage("history: " + store.Path() + ": no transmitter with serial number " +
                         std::to_string(*serial));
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
