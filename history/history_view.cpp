#include "history/history_view.h"

#include "core/calibration_verdict.h"
#include "core/certificate_number.h"
#include "core/configuration_values.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"
#include "core/real_format.h"
#include "core/value_text.h"
#include "language/translation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr std::uint8_t PhProbe = 0;  // ProbeTypeNames[0]

// The parts of "2026-12-21T09:31:05Z"; false for another text.
struct UtcParts {
    int year{}, month{}, day{}, hour{}, minute{}, second{};
};
bool ReadUtc(const std::string& text, UtcParts& parts) {
    return std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &parts.year, &parts.month, &parts.day, &parts.hour,
                       &parts.minute, &parts.second) == 6;
}

// The local day and time of an event: its UTC time moved by the offset.
bool LocalParts(const EventPlace& place, UtcParts& parts) {
    if (!ReadUtc(place.utcTime, parts)) return false;
    const long long seconds = (DaysFromCivil({parts.year, parts.month, parts.day}) * 86400LL) + parts.hour * 3600LL +
                              parts.minute * 60LL + parts.second + place.utcOffsetMinutes * 60LL;
    long days = static_cast<long>(seconds / 86400);
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const CalendarDay local = CivilFromDays(days);
    parts.year = local.year;
    parts.month = local.month;
    parts.day = local.day;
    parts.hour = static_cast<int>(rest / 3600);
    parts.minute = static_cast<int>(rest / 60 % 60);
    parts.second = static_cast<int>(rest % 60);
    return true;
}

std::string LocalTimeOfUtc(const std::string& utcTime) {
    if (utcTime.empty()) return {};
    EventPlace place;
    place.utcTime = utcTime;
    // The store's times of the transmitters list are UTC; shown as such, marked.
    UtcParts parts;
    if (!LocalParts(place, parts)) return utcTime;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", parts.year, parts.month, parts.day, parts.hour,
                  parts.minute);
    return text;
}

// The visit's values that were read, in a configuration; `read` tells which.
DeviceConfiguration ConfigurationOf(const VisitEvent& visit, std::vector<ConfigurationValue>& read) {
    DeviceConfiguration device;
    using V = ConfigurationValue;
    const auto take = [&read](auto& member, const auto& value, V which) {
        if (!value) return;
        member = *value;
        read.push_back(which);
    };
    take(device.identity, visit.identity, V::Identity);
    take(device.firmware, visit.firmware, V::Firmware);
    take(device.serialNumber, visit.serialNumber, V::SerialNumber);
    take(device.outputType, visit.outputType, V::OutputType);
    take(device.probeType, visit.probeType, V::ProbeType);
    take(device.calibrationDate, visit.calibrationDate, V::CalibrationDate);
    take(device.damping, visit.damping, V::Damping);
    take(device.offset, visit.offset, V::Offset);
    take(device.slope, visit.slope, V::Slope);
    take(device.depth, visit.depth, V::Depth);
    take(device.min, visit.min, V::Min);
    take(device.max, visit.max, V::Max);
    return device;
}

// The value's text as the main window shows it, "not read" when it was not.
std::string VisitValueText(const VisitEvent& visit, ConfigurationValue value) {
    std::vector<ConfigurationValue> read;
    const DeviceConfiguration device = ConfigurationOf(visit, read);
    // TRANSLATORS: a value the visit did not read, in the history window's details.
    if (std::find(read.begin(), read.end(), value) == read.end()) return Tr("not read");
    return ShownText(value, device);
}

constexpr ConfigurationValue ShownValues[] = {
    ConfigurationValue::Identity, ConfigurationValue::Firmware,        ConfigurationValue::SerialNumber,
    ConfigurationValue::OutputType, ConfigurationValue::ProbeType,     ConfigurationValue::CalibrationDate,
    ConfigurationValue::Damping,  ConfigurationValue::Offset,          ConfigurationValue::Slope,
    ConfigurationValue::Depth,    ConfigurationValue::Min,             ConfigurationValue::Max,
};

// The events' "what" column. The texts the history keeps (a write's value
// and failure, who started it, a calibration's quality) are shown as kept.
std::string VisitWhat(const VisitEvent& visit) {
    // TRANSLATORS: the history window's "what" of a visit: "connected: VQ8 1.03, pH".
    std::string what = Tr("connected");
    if (visit.identity) what += ": " + *visit.identity;
    if (visit.firmware) what += " " + VersionText(*visit.firmware);
    if (visit.probeType) what += ", " + std::string(Tr(ProbeTypeName(*visit.probeType)));
    return what;
}

std::string WriteWhat(const WriteEventRecord& write) {
    const std::string value = write.confirmed && !write.echo.empty() ? write.echo : write.asked;
    std::string what = write.before.empty()
                           // TRANSLATORS: the history window's "what" of a write: the value's name as kept ("offset"), the value before
                           // and the value written.
                           ? Formatted(Tr("%s set to %s"), write.value.c_str(), value.c_str())
                           : Formatted(Tr("%s %s -> %s"), write.value.c_str(), write.before.c_str(), value.c_str());
    if (!write.startedBy.empty()) what += " (" + write.startedBy + ")";
    // TRANSLATORS: %s is why, as the history keeps it.
    if (!write.confirmed) what += Formatted(Tr(", not confirmed: %s"), write.failure.c_str());
    return what;
}

std::string CalibrationWhat(const CalibrationRecord& record) {
    // TRANSLATORS: the history window's "what" of a calibration.
    std::string what = record.singlePoint ? Tr("single-point") : Tr("two-point");
    if (record.graded) what += Formatted(Tr(", slope %s %%"), FigureText(record.slopePercent, 1).c_str());
    if (!record.quality.empty()) what += " (" + record.quality + ")";
    if (!record.slopeLeft || !record.offsetLeft) what += Tr(", not all confirmed");
    return what;
}

std::string Line(const std::string& label, const std::string& text) {
    // TRANSLATORS: a line of the history window's details: "Offset: 1.235".
    return Formatted(Tr("%s: %s"), label.c_str(), text.c_str()) + LineEnd;
}

std::string YesNo(bool value) {
    return value ? Tr("yes") : Tr("no");
}

}  // namespace

TransmitterEvents HistoryOf(HistoryStore& store, const TransmitterSummary& transmitter) {
    TransmitterEvents events = EventsOf(store, transmitter);
    if (transmitter.serialNumber || events.visits.empty()) return events;
    // The next serial-less visit at the same place ends this one's events:
    // the list is newest first, so it is the last one before this visit in it.
    const EventPlace at = events.visits.front().place;
    std::string next;
    for (const VisitEvent& later : OfTransmitter(store.Visits(std::nullopt), transmitter)) {
        if (later.place.utcTime <= at.utcTime) break;
        if (later.place.computer == at.computer && later.place.port == at.port) next = later.place.utcTime;
    }
    const auto belongs = [&at, &next](const EventPlace& place) {
        return place.computer == at.computer && place.port == at.port && place.utcTime >= at.utcTime &&
               (next.empty() || place.utcTime < next);
    };
    for (const WriteEventRecord& write : OfTransmitter(store.Writes(std::nullopt), transmitter)) {
        if (belongs(write.place)) events.writes.push_back(write);
    }
    for (const CalibrationEvent& calibration : OfTransmitter(store.Calibrations(std::nullopt), transmitter)) {
        if (belongs(calibration.place)) events.calibrations.push_back(calibration);
    }
    return events;
}

std::vector<HistoryLine> HistoryLines(const TransmitterEvents& events) {
    std::vector<HistoryLine> lines;
    for (const EventIndex& event : NewestFirst(events)) {
        HistoryLine line{event.kind, event.index, {}, {}, {}, {}, {}, false};
        const EventPlace* place = nullptr;
        switch (event.kind) {
        case HistoryEventKind::Visit:
            place = &events.visits[event.index].place;
            // TRANSLATORS: the history window's event column.
            line.event = TrC("event", "Visit");
            line.what = VisitWhat(events.visits[event.index]);
            break;
        case HistoryEventKind::Write:
            place = &events.writes[event.index].place;
            line.event = TrC("event", "Write");
            line.what = WriteWhat(events.writes[event.index]);
            break;
        case HistoryEventKind::Calibration:
            place = &events.calibrations[event.index].place;
            line.event = TrC("event", "Calibration");
            line.what = CalibrationWhat(events.calibrations[event.index].record);
            break;
        }
        line.time = LocalTimeText(*place);
        line.user = place->user;
        line.port = place->port;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<HistoryLine> HistoryLinesWithPolicy(const TransmitterEvents& events,
                                                const std::vector<PolicyChangeEvent>& changes) {
    const std::vector<HistoryLine> transmitterLines = HistoryLines(events);
    const std::vector<EventIndex> order = NewestFirst(events);
    const auto utcOf = [&events](const EventIndex& event) -> const std::string& {
        if (event.kind == HistoryEventKind::Visit) return events.visits[event.index].place.utcTime;
        if (event.kind == HistoryEventKind::Write) return events.writes[event.index].place.utcTime;
        return events.calibrations[event.index].place.utcTime;
    };
    std::vector<HistoryLine> lines;
    std::size_t next = 0;
    for (std::size_t index = 0; index < changes.size(); ++index) {
        const PolicyChangeEvent& change = changes[index];
        while (next < order.size() && utcOf(order[next]) >= change.place.utcTime) lines.push_back(transmitterLines[next++]);
        lines.push_back({HistoryEventKind::Visit, index, LocalTimeText(change.place), "Policy", PolicyChangeWhat(change),
                         change.place.user, change.place.port, true});
    }
    lines.insert(lines.end(), transmitterLines.begin() + static_cast<std::ptrdiff_t>(next), transmitterLines.end());
    return lines;
}

std::string LocalTimeText(const EventPlace& place) {
    UtcParts parts;
    if (!LocalParts(place, parts)) return place.utcTime;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour,
                  parts.minute, parts.second);
    return text;
}

std::string VisitDetails(const VisitEvent& visit, const VisitEvent* before) {
    // TRANSLATORS: the first line of a visit's details; %s is its local time.
    std::string text = Formatted(Tr("Visit %s"), LocalTimeText(visit.place).c_str()) + LineEnd;
    for (ConfigurationValue value : ShownValues) text += Line(FieldLabel(value), VisitValueText(visit, value));
    text += LineEnd;
    if (before == nullptr) return text + Tr("The first visit of this transmitter.") + LineEnd;
    std::string differences;
    for (ConfigurationValue value : ShownValues) {
        const std::string now = VisitValueText(visit, value);
        const std::string then = VisitValueText(*before, value);
        if (now != then) differences += Line(FieldLabel(value), then + " -> " + now);
    }
    const std::string when = LocalTimeText(before->place);
    if (differences.empty()) return text + Formatted(Tr("Nothing differs from the visit before (%s)."), when.c_str()) + LineEnd;
    return text + Formatted(Tr("Differs from the visit before (%s):"), when.c_str()) + LineEnd + differences;
}

std::string WriteDetails(const WriteEventRecord& write) {
    // TRANSLATORS: a write's details; the values after the labels are the history's as kept.
    std::string text = Formatted(Tr("Write %s"), LocalTimeText(write.place).c_str()) + LineEnd;
    // TRANSLATORS: the name of the value written ("offset"), not a measured value.
    text += Line(TrC("written value", "Value"), write.value);
    text += Line(Tr("Asked"), write.asked);
    text += Line(Tr("Before"), write.before.empty() ? std::string(Tr("not known")) : write.before);
    text += Line(Tr("Confirmed"), YesNo(write.confirmed));
    if (write.confirmed) text += Line(Tr("Echo"), write.echo);
    if (!write.confirmed) text += Line(Tr("Failure"), write.failure);
    text += Line(Tr("Started by"), write.startedBy);
    text += Line(Tr("User"), write.place.user);
    text += Line(Tr("Computer"), write.place.computer);
    text += Line(Tr("Port"), write.place.port);
    return text;
}

std::string CalibrationDetails(const CalibrationEvent& calibration) {
    const CalibrationRecord& record = calibration.record;
    std::string text = Formatted(Tr("Calibration %s"), LocalTimeText(calibration.place).c_str()) + LineEnd;
    text += Line(Tr("Probe"), Tr(ProbeTypeName(record.probeType)));
    text += Line(Tr("Kind"), record.singlePoint ? Tr("single-point") : Tr("two-point"));
    for (int index = 0; index < 2; ++index) {
        const CalibrationRecord::Point& point = record.points[index];
        if (!point.used) continue;
        // TRANSLATORS: a calibration point's standard and mean voltage.
        std::string figures = Formatted(Tr("standard %s, %s mV"), FormatReal(point.normal, ValueDecimals).c_str(),
                                        FormatReal(point.voltage, VoltageDecimals).c_str());
        if (point.judged) {
            const std::string drift = FigureText(point.drift, 2);
            const std::string noise = FigureText(point.noise, 2);
            figures += point.stable ? Formatted(Tr(", drift %s mV/min, noise %s mV, stable"), drift.c_str(), noise.c_str())
                                    : Formatted(Tr(", drift %s mV/min, noise %s mV, not stable"), drift.c_str(),
                                                noise.c_str());
        }
        if (!point.hint.empty()) figures += ", " + point.hint;
        // TRANSLATORS: the label of a calibration point's line; %d is 1 or 2.
        text += Line(Formatted(Tr("Point %d"), index + 1), figures);
    }
    if (record.foundKnown) {
        // TRANSLATORS: the calibration's offset, slope and date as found or as left.
        text += Line(Tr("As found"), Formatted(Tr("offset %s, slope %s, date %s"),
                                               FormatReal(record.foundOffset, OffsetDecimals).c_str(),
                                               FormatReal(record.foundSlope, SlopeDecimals).c_str(),
                                               DateText(record.foundDate).c_str()));
    }
    const std::string notConfirmed = Tr("not confirmed");
    const std::string leftOffset = record.offsetLeft ? FormatReal(record.leftOffset, OffsetDecimals) : notConfirmed;
    const std::string leftSlope = record.slopeLeft ? FormatReal(record.leftSlope, SlopeDecimals) : notConfirmed;
    const std::string leftDate = record.dateLeft ? DateText(record.leftDate) : notConfirmed;
    text += Line(Tr("As left"), Formatted(Tr("offset %s, slope %s, date %s"), leftOffset.c_str(), leftSlope.c_str(),
                                          leftDate.c_str()));
    if (record.graded) {
        text += Line(Tr("Slope"), Formatted("%s %% (%s)", FigureText(record.slopePercent, 1).c_str(), record.quality.c_str()));
    }
    if (record.outOfRange) text += Line(Tr("Warning"), Tr("the result is out of range"));
    if (record.policyJudged) {
        text += Line(Tr("Limits"), LimitsText(record.rules, record.probeType));
        if (record.foundJudged) text += Line(Tr("Verdict as found"), record.foundVerdict);
        text += Line(Tr("Verdict as left"), record.leftVerdict);
        text += Line(Tr("Policy"), record.policyRow.empty() ? Tr("the tool's defaults") : record.policyRow);
    }
    if (!calibration.place.eventId.empty()) text += Line(Tr("Certificate"), CertificateNumber(calibration.place.eventId));
    text += Line(Tr("User"), calibration.place.user);
    text += Line(Tr("Port"), calibration.place.port);
    return text;
}

std::vector<std::string> TransmitterCells(const TransmitterSummary& transmitter, const CalendarDay& today) {
    std::vector<std::string> cells;
    cells.push_back(transmitter.serialNumber ? IntegerText(*transmitter.serialNumber) : std::string());
    cells.push_back(transmitter.demonstration ? transmitter.identity + Tr(" (demo)") : transmitter.identity);
    cells.push_back(transmitter.probeType ? Tr(ProbeTypeName(*transmitter.probeType)) : std::string());
    cells.push_back(LocalTimeOfUtc(transmitter.lastVisitUtc));
    cells.push_back(LocalTimeOfUtc(transmitter.lastCalibrationUtc));
    const std::optional<long> age = DaysSince(transmitter.lastCalibrationUtc, today);
    cells.push_back(age ? std::to_string(*age) : std::string());
    cells.push_back(std::to_string(transmitter.visits));
    return cells;
}

bool NumericTransmitterColumn(std::size_t column) {
    return column == 0 || column == 5 || column == 6;
}

bool CellBefore(const std::string& a, const std::string& b, bool numeric) {
    if (a.empty() || b.empty()) return !a.empty() && b.empty();
    if (numeric) return std::strtod(a.c_str(), nullptr) < std::strtod(b.c_str(), nullptr);
    return a < b;
}

std::optional<long> DaysSince(const std::string& utcTime, const CalendarDay& today) {
    UtcParts parts;
    if (!ReadUtc(utcTime, parts)) return std::nullopt;
    return DaysFromCivil(today) - DaysFromCivil({parts.year, parts.month, parts.day});
}

std::vector<SlopeOnDay> AgeingSlopes(const std::vector<CalibrationEvent>& calibrations) {
    std::vector<SlopeOnDay> slopes;
    for (auto calibration = calibrations.rbegin(); calibration != calibrations.rend(); ++calibration) {
        const CalibrationRecord& record = calibration->record;
        if (record.probeType != PhProbe || record.singlePoint || !record.graded) continue;
        UtcParts parts;
        if (!LocalParts(calibration->place, parts)) continue;
        slopes.push_back({{parts.year, parts.month, parts.day}, record.slopePercent});
    }
    return slopes;
}

std::string CertificateFileName(const CalibrationRecord& record) {
    const std::string day = record.time.substr(0, std::min<std::size_t>(10, record.time.size()));
    return "VQ8 certificate " + IntegerText(record.serialNumber) + " " + day + ".html";
}

std::string PolicyChangeWhat(const PolicyChangeEvent& change) {
    const std::string changes =
        change.problem.empty() ? PolicyChangesText(PolicyDifferences(change.before, change.after)) : change.problem;
    return FormattedText("%s (%s)", changes.c_str(), change.reason.c_str());
}

std::string PolicyChangeDetails(const PolicyChangeEvent& change) {
    std::string text = Line(Tr("Time"), LocalTimeText(change.place)) + Line(Tr("User"), change.place.user) +
                       Line(Tr("Computer"), change.place.computer) + Line(Tr("Reason"), change.reason);
    if (!change.problem.empty()) return text + change.problem + "\r\n";
    for (const PolicyDifference& difference : PolicyDifferences(change.before, change.after)) {
        text += FormattedText("%s: %s -> %s\r\n", difference.key.c_str(), difference.before.c_str(),
                              difference.after.c_str());
    }
    return text;
}

bool IsCertificateOf(const std::string& typed, const CalibrationEvent& calibration) {
    const std::optional<std::string> number = ReadCertificateNumber(typed);
    return number && !calibration.place.eventId.empty() && *number == CertificateNumber(calibration.place.eventId);
}
