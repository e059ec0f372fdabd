#include "cli/history_text.h"

#include "cli/exit_code.h"
#include "cli/output.h"
#include "core/figure_text.h"
#include "core/probe_ageing.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"
#include "history/history_location.h"
#include "language/translation.h"
#include "link/transaction_text.h"
#include "link/transmitter_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* None = "-";
constexpr long MinutesPerDay = 24 * 60;

// "2026-12-21..." read as a day; nothing for another text.
std::optional<CalendarDay> DayOf(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (text.size() < 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3) return std::nullopt;
    return CalendarDay{year, month, day};
}

// Minutes since 1970 of the event in its own local time; nothing for a time that is no UTC time stamp.
std::optional<long> LocalMinutes(const EventPlace& place) {
    const std::optional<CalendarDay> day = DayOf(place.utcTime);
    int hour = 0;
    int minute = 0;
    if (!day || place.utcTime.size() < 16 || std::sscanf(place.utcTime.c_str() + 11, "%2d:%2d", &hour, &minute) != 2) {
        return std::nullopt;
    }
    return DaysFromCivil(*day) * MinutesPerDay + hour * 60 + minute +
           place.utcOffsetMinutes;
}

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Rows as columns two spaces apart, each as wide as its widest text; the last column unpadded.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += column + 1 == row.size() ? row[column] : Padded(row[column], widths[column]) + "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

// The events' "what", the texts the history keeps (a write's value and
// failure, who started it, a calibration's quality) as kept.
std::string VisitWhat(const VisitEvent& visit) {
    std::vector<std::string> parts;
    // TRANSLATORS: vq8ctl history's "what" of a visit: the values read ("damping 7, offset 1.2345").
    if (visit.probeType) parts.emplace_back(Tr(ProbeTypeName(*visit.probeType)));
    // A value's name and its value: "damping 7".
    const auto named = [](const char* name, const std::string& value) {
        return std::string(TrC(ValueNameContext, name)) + " " + value;
    };
    if (visit.damping) parts.push_back(named("damping", std::to_string(*visit.damping)));
    const struct {
        const char* name;
        const std::optional<float>& value;
    } reals[] = {{"offset", visit.offset}, {"slope", visit.slope}, {"depth", visit.depth},
                 {"min", visit.min},       {"max", visit.max}};
    for (const auto& real : reals) {
        if (real.value) parts.push_back(named(real.name, RoundTripText(*real.value)));
    }
    if (visit.calibrationDate) parts.push_back(Formatted(Tr("calibrated %s"), DateText(*visit.calibrationDate).c_str()));
    if (parts.empty()) return visit.identity ? Formatted(Tr("identity %s"), visit.identity->c_str()) : Tr("nothing read");
    std::string text;
    for (const std::string& part : parts) {
        text = text.empty() ? part : Formatted(TrC("list", "%s, %s"), text.c_str(), part.c_str());
    }
    return text;
}

std::string WriteWhat(const WriteEventRecord& write) {
    std::string text;
    if (!write.confirmed) {
        // TRANSLATORS: vq8ctl history's "what" of a write: the value's name as kept ("offset"), the values, why.
        text = Formatted(Tr("%s %s not confirmed: %s"), write.value.c_str(), write.asked.c_str(), write.failure.c_str());
    } else {
        text = write.value + " " + (write.before.empty() ? std::string("?") : write.before) + " -> " + write.echo;
        if (write.echo != write.asked) text += Formatted(Tr(" (asked %s)"), write.asked.c_str());
    }
    return text + ", " + write.startedBy;
}

std::string CalibrationWhat(const CalibrationRecord& record) {
    const char* type = Tr(ProbeTypeName(record.probeType));
    // TRANSLATORS: vq8ctl history's "what" of a calibration: "two-point pH, offset 1.5, slope -57.5, 96.3 % (good)".
    std::string text = Formatted(record.singlePoint ? Tr("one-point %s") : Tr("two-point %s"), type);
    if (record.offsetLeft) text += Formatted(Tr(", offset %s"), RoundTripText(record.leftOffset).c_str());
    if (record.slopeLeft) text += Formatted(Tr(", slope %s"), RoundTripText(record.leftSlope).c_str());
    if (record.graded) text += ", " + FigureText(record.slopePercent, 1) + " % (" + record.quality + ")";
    if (record.outOfRange) text += Tr(", range warning");
    if (!(record.offsetLeft && record.slopeLeft && record.dateLeft)) text += Tr(", not completely written");
    return text;
}

}  // namespace

int OpenHistoryToRead(const CommandLine& line, SqliteHistoryStore& store) {
    if (line.noHistory) {
        // TRANSLATORS: %s is the command ("history").
        PrintMessage(Formatted(Tr("%s: with --no-history there is no history to read"), line.command.c_str()));
        return ExitUsage;
    }
    const std::string path = line.history.empty() ? DefaultHistoryPath() : line.history;
    if (path.empty()) {
        PrintMessage(Tr("history: the system names no folder for the history; name a file with --history"));
        return ExitUsage;
    }
    const HistoryResult opened = store.OpenForReading(path);
    if (!opened.ok) {
        PrintMessage(HistoryMessage(path + ": " + opened.problem));
        return ExitUsage;
    }
    return ExitDone;
}

std::optional<std::int32_t> SerialArgument(const std::string& text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

Demonstrations DemonstrationsOf(const CommandLine& line) {
    return line.Has("--demonstrations") ? Demonstrations::Shown : Demonstrations::Hidden;
}

std::optional<TransmitterSummary> TransmitterOf(HistoryStore& store, std::int32_t serialNumber, Demonstrations shown) {
    std::optional<TransmitterSummary> found;
    for (const TransmitterSummary& transmitter : TransmittersShown(store, shown)) {
        if (transmitter.serialNumber != serialNumber) continue;
        if (!transmitter.demonstration) return transmitter;
        if (!found) found = transmitter;
    }
    return found;
}

std::string EventTimeText(const EventPlace& place) {
    const std::optional<long> minutes = LocalMinutes(place);
    if (!minutes) return place.utcTime;
    const long day = (*minutes >= 0 ? *minutes : *minutes - (MinutesPerDay - 1)) / MinutesPerDay;
    const long minuteOfDay = *minutes - day * MinutesPerDay;
    const CalendarDay civil = CivilFromDays(day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld", civil.year, civil.month, civil.day,
                  minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

long DaysSince(const EventPlace& place, const std::string& today) {
    const std::optional<CalendarDay> event = DayOf(EventTimeText(place));
    const std::optional<CalendarDay> now = DayOf(today);
    if (!event || !now) return 0;
    return DaysFromCivil(*now) - DaysFromCivil(*event);
}

std::string TransmitterTable(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters,
                             const std::string& today) {
    std::vector<std::vector<std::string>> rows = {
        // TRANSLATORS: the heads of vq8ctl history's table of transmitters.
        {Tr("serial"), Tr("identity"), Tr("probe"), Tr("last visit"), Tr("last calibration"), Tr("age [days]"), Tr("visits")}};
    for (const TransmitterSummary& transmitter : transmitters) {
        const TransmitterEvents events = EventsOf(store, transmitter);
        std::vector<std::string> row;
        row.push_back(transmitter.serialNumber ? std::to_string(*transmitter.serialNumber) : None);
        std::string identity = transmitter.identity.empty() ? None : transmitter.identity;
        // TRANSLATORS: after a transmitter's identity: the demonstration transmitter inside the tool.
        if (transmitter.demonstration) identity += Tr(" (demo)");
        row.push_back(identity);
        row.emplace_back(transmitter.probeType ? Tr(ProbeTypeName(*transmitter.probeType)) : None);
        row.push_back(events.visits.empty() ? transmitter.lastVisitUtc : EventTimeText(events.visits.front().place));
        if (events.calibrations.empty()) {
            row.emplace_back(None);
            row.emplace_back(None);
        } else {
            const EventPlace& last = events.calibrations.front().place;
            row.push_back(EventTimeText(last));
            row.push_back(std::to_string(DaysSince(last, today)));
        }
        row.push_back(std::to_string(transmitter.visits));
        rows.push_back(row);
    }
    return Columns(rows);
}

std::string DueTable(const std::vector<TransmitterDue>& due) {
    std::vector<std::vector<std::string>> rows = {
        // TRANSLATORS: the heads of vq8ctl history --due's table.
        {Tr("serial"), Tr("identity"), Tr("probe"), Tr("calibrated"), Tr("due date"), TrC("column", "due")}};
    for (const TransmitterDue& row : due) {
        rows.push_back({row.transmitter.serialNumber ? std::to_string(*row.transmitter.serialNumber) : None,
                        row.transmitter.identity.empty() ? None : row.transmitter.identity,
                        row.probeType ? Tr(ProbeTypeName(*row.probeType)) : None,
                        row.calibrationDate ? DateText(*row.calibrationDate) : None,
                        row.due.dueDay ? CalendarDayText(*row.due.dueDay) : None, DueText(row.due)});
    }
    return Columns(rows);
}

std::string EventLines(const TransmitterEvents& events) {
    std::vector<std::vector<std::string>> rows;
    for (const EventIndex& event : NewestFirst(events)) {
        const EventPlace* place = nullptr;
        std::string what;
        switch (event.kind) {
        case HistoryEventKind::Visit:
            place = &events.visits[event.index].place;
            what = VisitWhat(events.visits[event.index]);
            break;
        case HistoryEventKind::Write:
            place = &events.writes[event.index].place;
            what = WriteWhat(events.writes[event.index]);
            break;
        case HistoryEventKind::Calibration:
            place = &events.calibrations[event.index].place;
            what = CalibrationWhat(events.calibrations[event.index].record);
            break;
        }
        rows.push_back({EventTimeText(*place), TrC(EventKindContext, EventKindName(event.kind)), what, place->user, place->port});
    }
    return Columns(rows);
}

std::optional<std::string> AgeingLine(const TransmitterEvents& events) {
    std::vector<SlopeOnDay> slopes;
    for (const CalibrationEvent& calibration : events.calibrations) {
        const CalibrationRecord& record = calibration.record;
        if (record.probeType != ProbePh || record.singlePoint || !record.graded) continue;
        const std::optional<CalendarDay> day = DayOf(record.time);
        if (day) slopes.push_back({*day, record.slopePercent});
    }
    if (slopes.size() < 2) return std::nullopt;
    return AgeingText(FitAgeing(slopes));
}
