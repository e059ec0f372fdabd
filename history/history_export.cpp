#include "history/history_export.h"

#include "core/calibration_verdict.h"
#include "core/certificate_number.h"
#include "core/csv_text.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"
#include "language/translation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// Reals as the calibration records write them: the shortest exact text,
// and a word for what is no number.
std::string RealText(float value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return RoundTripText(value);
}

std::string FigureText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return ShortestDoubleText(value);
}

template <typename T, typename Text>
std::string Or(const std::optional<T>& value, Text text) {
    return value ? text(*value) : std::string();
}

std::string Integer(std::int64_t value) {
    return std::to_string(value);
}

Json RealJson(float value) {
    if (!std::isfinite(value)) return RealText(value);
    return RoundTripDouble(value);
}

Json FigureJson(double value) {
    if (!std::isfinite(value)) return FigureText(value);
    return value;
}

template <typename T, typename Make>
Json OrNull(const std::optional<T>& value, Make make) {
    return value ? Json(make(*value)) : Json(nullptr);
}

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

Json PlaceJson(const EventPlace& place);

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

const std::vector<std::string> Header = {
    "event", "serial number", "time (UTC)", "UTC offset [min]", "user", "computer", "port",
    // a visit's values, the identity, firmware and probe type also a calibration's
    "identity", "firmware", "output type", "probe type", "calibration date", "damping", "offset", "slope", "depth",
    "min", "max",
    // a write's
    "value", "asked", "before", "echo", "confirmed", "failure", "started by",
    // a calibration's
    "calibration time", "points", "normal 1", "voltage 1 [mV]", "drift 1 [mV/min]", "noise 1 [mV]", "stability 1",
    "hint 1", "normal 2", "voltage 2 [mV]", "drift 2 [mV/min]", "noise 2 [mV]", "stability 2", "hint 2",
    "offset as found", "slope as found", "calibration date as found", "offset as left", "slope as left",
    "calibration date as left", "range warning", "slope [%]", "quality",
    // a calibration's judgement by the plant's rules, and its certificate's number
    "certificate", "stable 1 [s]", "stable 2 [s]", "policy", "interval [days]", "limits", "verdict as found",
    "verdict as left",
    // a change of the calibration policy (its id in "policy")
    "replaces", "reason", "policy changes",
    // a transmitter's event at the demonstration transmitter
    "demonstration"};

enum Column : std::size_t {
    EventColumn,
    SerialColumn,
    TimeColumn,
    OffsetMinutesColumn,
    UserColumn,
    ComputerColumn,
    PortColumn,
    IdentityColumn,
    FirmwareColumn,
    OutputTypeColumn,
    ProbeTypeColumn,
    CalibrationDateColumn,
    DampingColumn,
    OffsetColumn,
    SlopeColumn,
    DepthColumn,
    MinColumn,
    MaxColumn,
    ValueColumn,
    AskedColumn,
    BeforeColumn,
    EchoColumn,
    ConfirmedColumn,
    FailureColumn,
    StartedByColumn,
    CalibrationTimeColumn,
    PointsColumn,
    FirstPointColumn,  // normal, voltage, drift, noise, stability, hint; then the second point's
    FoundOffsetColumn = FirstPointColumn + 12,
    FoundSlopeColumn,
    FoundDateColumn,
    LeftOffsetColumn,
    LeftSlopeColumn,
    LeftDateColumn,
    RangeWarningColumn,
    SlopePercentColumn,
    QualityColumn,
    CertificateColumn,
    FirstStableColumn,
    PolicyColumn = FirstStableColumn + 2,
    IntervalColumn,
    LimitsColumn,
    FoundVerdictColumn,
    LeftVerdictColumn,
    ReplacesColumn,
    ReasonColumn,
    ChangesColumn,
    DemonstrationColumn,
    ColumnCount,
};

std::vector<std::string> PlaceFields(const char* event, const std::optional<std::int32_t>& serial,
                                     const EventPlace& place) {
    std::vector<std::string> fields(ColumnCount);
    fields[EventColumn] = event;
    fields[SerialColumn] = Or(serial, Integer);
    fields[TimeColumn] = place.utcTime;
    fields[OffsetMinutesColumn] = Integer(place.utcOffsetMinutes);
    fields[UserColumn] = place.user;
    fields[ComputerColumn] = place.computer;
    fields[PortColumn] = place.port;
    return fields;
}

// The fields of a transmitter's event: its place, and whether it was a demonstration.
std::vector<std::string> EventFields(const char* event, const std::optional<std::int32_t>& serial,
                                     const EventPlace& place) {
    std::vector<std::string> fields = PlaceFields(event, serial, place);
    fields[DemonstrationColumn] = YesNo(place.demonstration);
    return fields;
}

std::string VisitCsv(const VisitEvent& visit) {
    std::vector<std::string> fields = EventFields("visit", visit.serialNumber, visit.place);
    fields[IdentityColumn] = visit.identity.value_or("");
    fields[FirmwareColumn] = Or(visit.firmware, VersionText);
    fields[OutputTypeColumn] = Or(visit.outputType, OutputTypeName);
    fields[ProbeTypeColumn] = Or(visit.probeType, ProbeTypeName);
    fields[CalibrationDateColumn] = Or(visit.calibrationDate, DateText);
    fields[DampingColumn] = Or(visit.damping, Integer);
    fields[OffsetColumn] = Or(visit.offset, RealText);
    fields[SlopeColumn] = Or(visit.slope, RealText);
    fields[DepthColumn] = Or(visit.depth, RealText);
    fields[MinColumn] = Or(visit.min, RealText);
    fields[MaxColumn] = Or(visit.max, RealText);
    return CsvRecord(fields);
}

std::string WriteCsv(const WriteEventRecord& write) {
    std::vector<std::string> fields = EventFields("write", write.serialNumber, write.place);
    fields[ValueColumn] = write.value;
    fields[AskedColumn] = write.asked;
    fields[BeforeColumn] = write.before;
    fields[EchoColumn] = write.echo;
    fields[ConfirmedColumn] = YesNo(write.confirmed);
    fields[FailureColumn] = write.failure;
    fields[StartedByColumn] = write.startedBy;
    return CsvRecord(fields);
}

std::string CalibrationCsv(const CalibrationEvent& calibration) {
    const CalibrationRecord& record = calibration.record;
    std::vector<std::string> fields = EventFields("calibration", record.serialNumber, calibration.place);
    fields[IdentityColumn] = record.identity;
    fields[FirmwareColumn] = VersionText(record.firmware);
    fields[ProbeTypeColumn] = ProbeTypeName(record.probeType);
    fields[CalibrationTimeColumn] = record.time;
    fields[PointsColumn] = record.singlePoint ? "1" : "2";
    for (std::size_t index = 0; index < 2; ++index) {
        const CalibrationRecord::Point& point = record.points[index];
        if (!point.used) continue;
        const std::size_t base = FirstPointColumn + index * 6;
        fields[base] = RealText(point.normal);
        fields[base + 1] = RealText(point.voltage);
        if (point.judged) {
            fields[base + 2] = FigureText(point.drift);
            fields[base + 3] = FigureText(point.noise);
            fields[base + 4] = point.stable ? "stable" : "unstable";
        }
        fields[base + 5] = point.hint;
    }
    if (record.foundKnown) {
        fields[FoundOffsetColumn] = RealText(record.foundOffset);
        fields[FoundSlopeColumn] = RealText(record.foundSlope);
        fields[FoundDateColumn] = DateText(record.foundDate);
    }
    if (record.offsetLeft) fields[LeftOffsetColumn] = RealText(record.leftOffset);
    if (record.slopeLeft) fields[LeftSlopeColumn] = RealText(record.leftSlope);
    if (record.dateLeft) fields[LeftDateColumn] = DateText(record.leftDate);
    fields[RangeWarningColumn] = YesNo(record.outOfRange);
    if (record.graded) {
        fields[SlopePercentColumn] = FigureText(record.slopePercent);
        fields[QualityColumn] = record.quality;
    }
    if (!calibration.place.eventId.empty()) fields[CertificateColumn] = CertificateNumber(calibration.place.eventId);
    for (std::size_t index = 0; index < 2; ++index) {
        const CalibrationRecord::Point& point = record.points[index];
        if (point.used && point.secondsToStable) fields[FirstStableColumn + index] = FigureText(*point.secondsToStable);
    }
    if (record.policyJudged) {
        fields[PolicyColumn] = record.policyRow.empty() ? "defaults" : record.policyRow;
        if (record.rules.intervalDays) fields[IntervalColumn] = Integer(*record.rules.intervalDays);
        fields[LimitsColumn] = LimitsText(record.rules, record.probeType, TextLanguage::English());
        fields[FoundVerdictColumn] = record.foundVerdict;
        fields[LeftVerdictColumn] = record.leftVerdict;
    }
    return CsvRecord(fields);
}

std::string PolicyChangeCsv(const PolicyChangeEvent& change) {
    std::vector<std::string> fields = PlaceFields("policy", std::nullopt, change.place);
    fields[PolicyColumn] = change.place.eventId;
    fields[ReplacesColumn] = change.replaces;
    fields[ReasonColumn] = change.reason;
    const TextLanguage english = TextLanguage::English();
    fields[ChangesColumn] = change.problem.empty()
                                ? PolicyChangesText(PolicyDifferences(change.before, change.after, english), english)
                                : change.problem;
    return CsvRecord(fields);
}

// The keys of a policy and their values, as its file holds them.
Json PolicyValuesJson(const CalibrationPolicy& policy) {
    Json values = Json::parse(PolicyJson(policy, ""));
    for (const char* key : {"format", "formatVersion", "tool"}) values.erase(key);
    return values;
}

Json PolicyChangeJson(const PolicyChangeEvent& change) {
    Json item = PlaceJson(change.place);
    item.erase("port");
    item["id"] = change.place.eventId;
    item["replaces"] = TextOrNull(change.replaces);
    item["reason"] = change.reason;
    Json changes = Json::array();
    for (const PolicyDifference& difference : PolicyDifferences(change.before, change.after, TextLanguage::English())) {
        changes.push_back({{"key", difference.key}, {"before", difference.before}, {"after", difference.after}});
    }
    item["changes"] = changes;
    item["policy"] = PolicyValuesJson(change.after);
    item["problem"] = TextOrNull(change.problem);
    return item;
}

Json PlaceJson(const EventPlace& place) {
    Json item;
    item["time"] = place.utcTime;
    item["utcOffsetMinutes"] = place.utcOffsetMinutes;
    item["user"] = place.user;
    item["computer"] = place.computer;
    item["port"] = place.port;
    return item;
}

Json VisitJson(const VisitEvent& visit) {
    Json item = PlaceJson(visit.place);
    item["identity"] = OrNull(visit.identity, [](const std::string& text) { return text; });
    item["firmware"] = OrNull(visit.firmware, VersionText);
    item["outputType"] = OrNull(visit.outputType, OutputTypeName);
    item["probeType"] = OrNull(visit.probeType, ProbeTypeName);
    item["calibrationDate"] = OrNull(visit.calibrationDate, DateText);
    item["damping"] = OrNull(visit.damping, [](std::uint8_t damping) { return static_cast<int>(damping); });
    item["offset"] = OrNull(visit.offset, RealJson);
    item["slope"] = OrNull(visit.slope, RealJson);
    item["depth"] = OrNull(visit.depth, RealJson);
    item["min"] = OrNull(visit.min, RealJson);
    item["max"] = OrNull(visit.max, RealJson);
    return item;
}

Json WriteJson(const WriteEventRecord& write) {
    Json item = PlaceJson(write.place);
    item["value"] = write.value;
    item["asked"] = write.asked;
    item["before"] = TextOrNull(write.before);
    item["echo"] = TextOrNull(write.echo);
    item["confirmed"] = write.confirmed;
    item["failure"] = TextOrNull(write.failure);
    item["startedBy"] = write.startedBy;
    return item;
}

Json CalibrationJson(const CalibrationEvent& calibration) {
    const CalibrationRecord& record = calibration.record;
    Json item = PlaceJson(calibration.place);
    item["calibrationTime"] = record.time;
    item["identity"] = record.identity;
    item["firmware"] = VersionText(record.firmware);
    item["probeType"] = ProbeTypeName(record.probeType);
    item["singlePoint"] = record.singlePoint;
    Json points = Json::array();
    for (const CalibrationRecord::Point& point : record.points) {
        if (!point.used) continue;
        Json entry{{"normal", RealJson(point.normal)}, {"voltage", RealJson(point.voltage)}};
        entry["drift"] = point.judged ? FigureJson(point.drift) : Json(nullptr);
        entry["noise"] = point.judged ? FigureJson(point.noise) : Json(nullptr);
        entry["stable"] = point.judged ? Json(point.stable) : Json(nullptr);
        entry["hint"] = TextOrNull(point.hint);
        entry["secondsToStable"] = point.secondsToStable ? FigureJson(*point.secondsToStable) : Json(nullptr);
        points.push_back(entry);
    }
    item["points"] = points;
    const auto known = [](bool flag, Json value) { return flag ? value : Json(nullptr); };
    item["asFound"] = {{"offset", known(record.foundKnown, RealJson(record.foundOffset))},
                       {"slope", known(record.foundKnown, RealJson(record.foundSlope))},
                       {"calibrationDate", known(record.foundKnown, DateText(record.foundDate))}};
    item["asLeft"] = {{"offset", known(record.offsetLeft, RealJson(record.leftOffset))},
                      {"slope", known(record.slopeLeft, RealJson(record.leftSlope))},
                      {"calibrationDate", known(record.dateLeft, DateText(record.leftDate))}};
    item["rangeWarning"] = record.outOfRange;
    item["slopePercent"] = known(record.graded, FigureJson(record.slopePercent));
    item["quality"] = known(record.graded, record.quality);
    item["certificateNumber"] =
        calibration.place.eventId.empty() ? Json(nullptr) : Json(CertificateNumber(calibration.place.eventId));
    if (record.policyJudged) {
        const auto verdict = [](bool passes, const std::string& text) { return Json{{"passes", passes}, {"text", text}}; };
        item["policy"] = {{"id", TextOrNull(record.policyRow)},
                          {"rules", Json::parse(ProbeRulesJson(record.rules, record.probeType))}};
        item["verdict"] = {{"asFound", record.foundJudged ? verdict(record.foundPasses, record.foundVerdict) : Json(nullptr)},
                           {"asLeft", verdict(record.leftPasses, record.leftVerdict)}};
    } else {
        item["policy"] = nullptr;
        item["verdict"] = nullptr;
    }
    return item;
}

// Kinds in the order a second's events are newest first: the calibration
// is kept after its writes, the writes after the connect's visit.
int Recency(HistoryEventKind kind) {
    switch (kind) {
    case HistoryEventKind::Calibration: return 2;
    case HistoryEventKind::Write: return 1;
    case HistoryEventKind::Visit: return 0;
    }
    return 0;
}

}  // namespace

const char* EventKindName(HistoryEventKind kind) {
    switch (kind) {
    // TRANSLATORS: the kinds of events of the service history, as vq8ctl history lists them.
    case HistoryEventKind::Visit: return TrCNoop("event", "visit");
    case HistoryEventKind::Write: return TrCNoop("event", "write");
    case HistoryEventKind::Calibration: return TrCNoop("event", "calibration");
    }
    return "";
}

std::vector<TransmitterSummary> TransmittersShown(HistoryStore& store, Demonstrations shown) {
    std::vector<TransmitterSummary> transmitters = store.Transmitters();
    if (shown == Demonstrations::Hidden) {
        transmitters.erase(std::remove_if(transmitters.begin(), transmitters.end(),
                                          [](const TransmitterSummary& transmitter) { return transmitter.demonstration; }),
                           transmitters.end());
    }
    return transmitters;
}

TransmitterEvents EventsOf(HistoryStore& store, const TransmitterSummary& transmitter) {
    TransmitterEvents events;
    if (transmitter.serialNumber) {
        events.visits = OfTransmitter(store.Visits(transmitter.serialNumber), transmitter);
        events.writes = OfTransmitter(store.Writes(transmitter.serialNumber), transmitter);
        events.calibrations = OfTransmitter(store.Calibrations(transmitter.serialNumber), transmitter);
        return events;
    }
    // A serial-less row is one visit: the one at its time.
    for (VisitEvent& visit : store.Visits(std::nullopt)) {
        if (visit.place.utcTime != transmitter.lastVisitUtc) continue;
        if (visit.place.demonstration != transmitter.demonstration) continue;
        events.visits.push_back(std::move(visit));
        break;
    }
    return events;
}

std::vector<EventIndex> NewestFirst(const TransmitterEvents& events) {
    struct Keyed {
        EventIndex event;
        const std::string* time;
    };
    std::vector<Keyed> keyed;
    for (std::size_t index = 0; index < events.visits.size(); ++index) {
        keyed.push_back({{HistoryEventKind::Visit, index}, &events.visits[index].place.utcTime});
    }
    for (std::size_t index = 0; index < events.writes.size(); ++index) {
        keyed.push_back({{HistoryEventKind::Write, index}, &events.writes[index].place.utcTime});
    }
    for (std::size_t index = 0; index < events.calibrations.size(); ++index) {
        keyed.push_back({{HistoryEventKind::Calibration, index}, &events.calibrations[index].place.utcTime});
    }
    // Each list is newest first already; a stable sort keeps that within a kind and a second.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (*a.time != *b.time) return *a.time > *b.time;
        return Recency(a.event.kind) > Recency(b.event.kind);
    });
    std::vector<EventIndex> order;
    for (const Keyed& entry : keyed) order.push_back(entry.event);
    return order;
}

std::string HistoryCsv(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters) {
    std::string text = CsvRecord(Header);
    for (const TransmitterSummary& transmitter : transmitters) {
        const TransmitterEvents events = EventsOf(store, transmitter);
        for (const EventIndex& event : NewestFirst(events)) {
            switch (event.kind) {
            case HistoryEventKind::Visit: text += VisitCsv(events.visits[event.index]); break;
            case HistoryEventKind::Write: text += WriteCsv(events.writes[event.index]); break;
            case HistoryEventKind::Calibration: text += CalibrationCsv(events.calibrations[event.index]); break;
            }
        }
    }
    for (const PolicyChangeEvent& change : store.PolicyChanges()) text += PolicyChangeCsv(change);
    return text;
}

std::string HistoryJson(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters,
                        const std::string& toolVersion) {
    Json list = Json::array();
    for (const TransmitterSummary& transmitter : transmitters) {
        const TransmitterEvents events = EventsOf(store, transmitter);
        Json item;
        item["serialNumber"] = OrNull(transmitter.serialNumber, [](std::int32_t serial) { return serial; });
        item["identity"] = transmitter.identity;
        item["demonstration"] = transmitter.demonstration;
        Json visits = Json::array();
        for (const VisitEvent& visit : events.visits) visits.push_back(VisitJson(visit));
        Json writes = Json::array();
        for (const WriteEventRecord& write : events.writes) writes.push_back(WriteJson(write));
        Json calibrations = Json::array();
        for (const CalibrationEvent& calibration : events.calibrations) calibrations.push_back(CalibrationJson(calibration));
        item["visits"] = visits;
        item["writes"] = writes;
        item["calibrations"] = calibrations;
        list.push_back(item);
    }
    Json root;
    root["format"] = "VQ8 service history";
    root["formatVersion"] = 1;
    root["tool"] = toolVersion;
    root["transmitters"] = list;
    Json changes = Json::array();
    for (const PolicyChangeEvent& change : store.PolicyChanges()) changes.push_back(PolicyChangeJson(change));
    root["policyChanges"] = changes;
    // A text that is no UTF-8 (an identity as the device sent it) is kept with replacement characters.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
