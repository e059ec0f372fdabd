#pragma once

// The history's rows as both stores write and read them: the statements'
// SQL with "?" parameters, which SQLite and ODBC both take, the order the
// parameters are bound in, and how a result row becomes an event. `Bind`
// is called with each parameter in order; a `Row` answers IsNull, Integer,
// Real, Text and Optional<T> by column from 0.
#include "core/calibration_policy.h"
#include "history/history_events.h"
#include "history/history_store.h"

#include <cstdint>
#include <string>

namespace history_rows {

inline constexpr const char* InsertVisit =
    "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, identity, firmware,"
    " output_type, probe_type, calibration_date, damping, offset_value, slope, depth, min_value, max_value, event_id,"
    " demonstration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* InsertWrite =
    "INSERT INTO write_event (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, value_name, asked,"
    " before_value, echo, confirmed, failure, started_by, event_id, demonstration)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* InsertCalibration =
    "INSERT INTO calibration (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, local_time,"
    " identity, firmware, probe_type, single_point,"
    " p1_used, p1_normal, p1_voltage, p1_judged, p1_drift, p1_noise, p1_stable, p1_hint,"
    " p2_used, p2_normal, p2_voltage, p2_judged, p2_drift, p2_noise, p2_stable, p2_hint,"
    " found_known, found_offset, found_slope, found_date, offset_left, left_offset, slope_left, left_slope,"
    " date_left, left_date, out_of_range, graded, slope_percent, quality, event_id,"
    " p1_stable_seconds, p2_stable_seconds, policy_event_id, policy_rules, found_judged, found_passes, found_verdict,"
    " left_passes, left_verdict, demonstration)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
    " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* InsertPolicyChange =
    "INSERT INTO calibration_policy (at_utc, utc_offset_minutes, user_name, computer, port, replaces, reason,"
    " before_policy, after_policy, event_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The columns every event's query starts with; the event's id comes
// later, and a transmitter's events end with their demonstration mark.
inline constexpr const char* PlaceColumns = "at_utc, utc_offset_minutes, user_name, computer, port";

inline constexpr const char* SelectVisits =
    "SELECT at_utc, utc_offset_minutes, user_name, computer, port, serial_number, identity, firmware, output_type,"
    " probe_type, calibration_date, damping, offset_value, slope, depth, min_value, max_value, event_id,"
    " demonstration FROM visit";
inline constexpr const char* SelectWrites =
    "SELECT at_utc, utc_offset_minutes, user_name, computer, port, serial_number, value_name, asked, before_value,"
    " echo, confirmed, failure, started_by, event_id, demonstration FROM write_event";
inline constexpr const char* SelectCalibrations =
    "SELECT at_utc, utc_offset_minutes, user_name, computer, port, serial_number, local_time, identity, firmware,"
    " probe_type, single_point,"
    " p1_used, p1_normal, p1_voltage, p1_judged, p1_drift, p1_noise, p1_stable, p1_hint,"
    " p2_used, p2_normal, p2_voltage, p2_judged, p2_drift, p2_noise, p2_stable, p2_hint,"
    " found_known, found_offset, found_slope, found_date, offset_left, left_offset, slope_left, left_slope,"
    " date_left, left_date, out_of_range, graded, slope_percent, quality, event_id,"
    " p1_stable_seconds, p2_stable_seconds, policy_event_id, policy_rules, found_judged, found_passes, found_verdict,"
    " left_passes, left_verdict, demonstration FROM calibration";
inline constexpr const char* SelectPolicyChanges =
    "SELECT at_utc, utc_offset_minutes, user_name, computer, port, replaces, reason, before_policy, after_policy,"
    " event_id FROM calibration_policy";
// Newest first: by the UTC time, then the order the store took them in
// (two changes in one second, the later kept after the one it replaced).
inline constexpr const char* PolicyChangesNewestFirst = " ORDER BY at_utc DESC, id DESC";
// The change that applies: the newest of those no other change replaced;
// of two such in one second (two PCs), the one of the greater id on every store alike.
// Its id is found first, so that no other row's policies are read.
inline constexpr const char* SelectNewestPolicyChange =
    "SELECT at_utc, utc_offset_minutes, user_name, computer, port, replaces, reason, before_policy, after_policy,"
    " event_id FROM calibration_policy WHERE event_id = (SELECT p.event_id FROM calibration_policy p"
    " WHERE NOT EXISTS (SELECT 1 FROM calibration_policy q WHERE q.replaces = p.event_id)"
    " ORDER BY p.at_utc DESC, p.event_id DESC LIMIT 1)";
// A transmitter without a serial number is each visit on its own; the
// demonstration transmitter's events are a transmitter of their own beside
// a real one of the same serial number.
inline constexpr const char* SelectTransmitters =
    "SELECT v.serial_number, v.identity, v.probe_type, v.at_utc,"
    " (SELECT max(c.at_utc) FROM calibration c WHERE c.serial_number = v.serial_number"
    " AND c.demonstration = v.demonstration),"
    " (SELECT count(*) FROM visit w WHERE w.serial_number = v.serial_number AND w.demonstration = v.demonstration),"
    " v.demonstration"
    " FROM visit v WHERE v.serial_number IS NOT NULL"
    " AND v.id = (SELECT max(x.id) FROM visit x WHERE x.serial_number = v.serial_number"
    " AND x.demonstration = v.demonstration)"
    " UNION ALL SELECT NULL, identity, probe_type, at_utc, NULL, 1, demonstration FROM visit WHERE serial_number IS NULL"
    " ORDER BY 4 DESC";

// " WHERE serial_number = ? ORDER BY id DESC", or for a transmitter without
// one the rows without: newest first.
inline std::string OfSerial(const std::optional<std::int32_t>& serial) {
    return std::string(serial ? " WHERE serial_number = ?" : " WHERE serial_number IS NULL") + " ORDER BY id DESC";
}

inline std::int64_t Flag(bool value) {
    return value ? 1 : 0;
}

template <typename Bind>
void BindPlace(Bind& bind, const EventPlace& place) {
    bind(place.utcTime);
    bind(static_cast<std::int64_t>(place.utcOffsetMinutes));
    bind(place.user);
    bind(place.computer);
    bind(place.port);
}

template <typename Bind>
void BindVisit(Bind& bind, const VisitEvent& visit, const std::string& eventId) {
    BindPlace(bind, visit.place);
    bind(visit.serialNumber);
    bind(visit.identity);
    bind(visit.firmware);
    bind(visit.outputType);
    bind(visit.probeType);
    bind(visit.calibrationDate);
    bind(visit.damping);
    bind(visit.offset);
    bind(visit.slope);
    bind(visit.depth);
    bind(visit.min);
    bind(visit.max);
    bind(eventId);
    bind(Flag(visit.place.demonstration));
}

template <typename Bind>
void BindWrite(Bind& bind, const WriteEventRecord& write, const std::string& eventId) {
    BindPlace(bind, write.place);
    bind(write.serialNumber);
    bind(write.value);
    bind(write.asked);
    bind(write.before);
    bind(write.echo);
    bind(Flag(write.confirmed));
    bind(write.failure);
    bind(write.startedBy);
    bind(eventId);
    bind(Flag(write.place.demonstration));
}

template <typename Bind>
void BindCalibration(Bind& bind, const CalibrationEvent& calibration, const std::string& eventId) {
    const CalibrationRecord& record = calibration.record;
    BindPlace(bind, calibration.place);
    bind(static_cast<std::int64_t>(record.serialNumber));
    bind(record.time);
    bind(record.identity);
    bind(static_cast<std::int64_t>(record.firmware));
    bind(static_cast<std::int64_t>(record.probeType));
    bind(Flag(record.singlePoint));
    for (const CalibrationRecord::Point& point : record.points) {
        bind(Flag(point.used));
        bind(static_cast<double>(point.normal));
        bind(static_cast<double>(point.voltage));
        bind(Flag(point.judged));
        bind(point.drift);
        bind(point.noise);
        bind(Flag(point.stable));
        bind(point.hint);
    }
    bind(Flag(record.foundKnown));
    bind(static_cast<double>(record.foundOffset));
    bind(static_cast<double>(record.foundSlope));
    bind(static_cast<std::int64_t>(record.foundDate));
    bind(Flag(record.offsetLeft));
    bind(static_cast<double>(record.leftOffset));
    bind(Flag(record.slopeLeft));
    bind(static_cast<double>(record.leftSlope));
    bind(Flag(record.dateLeft));
    bind(static_cast<std::int64_t>(record.leftDate));
    bind(Flag(record.outOfRange));
    bind(Flag(record.graded));
    bind(record.slopePercent);
    bind(record.quality);
    bind(eventId);
    for (const CalibrationRecord::Point& point : record.points) bind(point.secondsToStable);
    // A record from before the policy keeps its judgement NULL.
    const bool judged = record.policyJudged;
    bind(judged ? std::optional<std::string>(record.policyRow) : std::nullopt);
    bind(judged ? std::optional<std::string>(ProbeRulesJson(record.rules, record.probeType)) : std::nullopt);
    bind(judged ? std::optional<std::int64_t>(Flag(record.foundJudged)) : std::nullopt);
    bind(judged ? std::optional<std::int64_t>(Flag(record.foundPasses)) : std::nullopt);
    bind(judged ? std::optional<std::string>(record.foundVerdict) : std::nullopt);
    bind(judged ? std::optional<std::int64_t>(Flag(record.leftPasses)) : std::nullopt);
    bind(judged ? std::optional<std::string>(record.leftVerdict) : std::nullopt);
    bind(Flag(calibration.place.demonstration));
}

// The policies of a change as their file's text.
inline std::string PolicyText(const CalibrationPolicy& policy) {
    return PolicyJson(policy, "");
}

template <typename Bind>
void BindPolicyChange(Bind& bind, const PolicyChangeEvent& change, const std::string& eventId) {
    BindPlace(bind, change.place);
    bind(change.replaces);
    bind(change.reason);
    bind(PolicyText(change.before));
    bind(PolicyText(change.after));
    bind(eventId);
}

// The place of an event whose id is in `idColumn` and, for a transmitter's
// event (a visit, a write, a calibration), whose demonstration mark is in
// `markColumn` (-1: none, a policy change's).
template <typename Row>
EventPlace PlaceOf(const Row& row, int idColumn, int markColumn) {
    return {row.Text(0),        static_cast<int>(row.Integer(1)), row.Text(2), row.Text(3), row.Text(4),
            row.Text(idColumn), markColumn >= 0 && row.Integer(markColumn) != 0};
}

template <typename Row>
VisitEvent VisitOf(const Row& row) {
    VisitEvent visit;
    visit.place = PlaceOf(row, 17, 18);
    visit.serialNumber = row.template Optional<std::int32_t>(5);
    visit.identity = row.template Optional<std::string>(6);
    visit.firmware = row.template Optional<std::uint16_t>(7);
    visit.outputType = row.template Optional<std::uint8_t>(8);
    visit.probeType = row.template Optional<std::uint8_t>(9);
    visit.calibrationDate = row.template Optional<std::uint32_t>(10);
    visit.damping = row.template Optional<std::uint8_t>(11);
    visit.offset = row.template Optional<float>(12);
    visit.slope = row.template Optional<float>(13);
    visit.depth = row.template Optional<float>(14);
    visit.min = row.template Optional<float>(15);
    visit.max = row.template Optional<float>(16);
    return visit;
}

template <typename Row>
WriteEventRecord WriteOf(const Row& row) {
    return {PlaceOf(row, 13, 14), row.template Optional<std::int32_t>(5), row.Text(6), row.Text(7), row.Text(8),
            row.Text(9), row.Integer(10) != 0, row.Text(11), row.Text(12)};
}

template <typename Row>
CalibrationEvent CalibrationOf(const Row& row) {
    CalibrationEvent event;
    event.place = PlaceOf(row, 41, 51);
    CalibrationRecord& record = event.record;
    record.serialNumber = static_cast<std::int32_t>(row.Integer(5));
    record.time = row.Text(6);
    record.identity = row.Text(7);
    record.firmware = static_cast<std::uint16_t>(row.Integer(8));
    record.probeType = static_cast<std::uint8_t>(row.Integer(9));
    record.singlePoint = row.Integer(10) != 0;
    for (int index = 0; index < 2; ++index) {
        const int base = 11 + index * 8;
        CalibrationRecord::Point& point = record.points[index];
        point.used = row.Integer(base) != 0;
        point.normal = static_cast<float>(row.Real(base + 1));
        point.voltage = static_cast<float>(row.Real(base + 2));
        point.judged = row.Integer(base + 3) != 0;
        point.drift = row.Real(base + 4);
        point.noise = row.Real(base + 5);
        point.stable = row.Integer(base + 6) != 0;
        point.hint = row.Text(base + 7);
    }
    record.foundKnown = row.Integer(27) != 0;
    record.foundOffset = static_cast<float>(row.Real(28));
    record.foundSlope = static_cast<float>(row.Real(29));
    record.foundDate = static_cast<std::uint32_t>(row.Integer(30));
    record.offsetLeft = row.Integer(31) != 0;
    record.leftOffset = static_cast<float>(row.Real(32));
    record.slopeLeft = row.Integer(33) != 0;
    record.leftSlope = static_cast<float>(row.Real(34));
    record.dateLeft = row.Integer(35) != 0;
    record.leftDate = static_cast<std::uint32_t>(row.Integer(36));
    record.outOfRange = row.Integer(37) != 0;
    record.graded = row.Integer(38) != 0;
    record.slopePercent = row.Real(39);
    record.quality = row.Text(40);
    for (int index = 0; index < 2; ++index) {
        record.points[index].secondsToStable = row.template Optional<double>(42 + index);
    }
    // Rules that cannot be read leave the record unjudged, as one from before them.
    const std::optional<std::string> rules = row.template Optional<std::string>(45);
    const std::optional<ProbeRules> read = rules ? ReadProbeRules(*rules, record.probeType) : std::nullopt;
    if (read) {
        record.policyJudged = true;
        record.policyRow = row.Text(44);
        record.rules = *read;
        record.foundJudged = row.Integer(46) != 0;
        record.foundPasses = row.Integer(47) != 0;
        record.foundVerdict = row.Text(48);
        record.leftPasses = row.Integer(49) != 0;
        record.leftVerdict = row.Text(50);
    }
    record.demonstration = event.place.demonstration;
    return event;
}

template <typename Row>
PolicyChangeEvent PolicyChangeOf(const Row& row) {
    PolicyChangeEvent change;
    change.place = PlaceOf(row, 9, -1);
    change.replaces = row.Text(5);
    change.reason = row.Text(6);
    // The row's problem in English, as the history's export writes it.
    const TextLanguage english = TextLanguage::English();
    const PolicyReading before = ReadPolicy(row.Text(7), english);
    const PolicyReading after = ReadPolicy(row.Text(8), english);
    if (before.policy) change.before = *before.policy;
    if (after.policy) change.after = *after.policy;
    if (!after.policy) {
        change.problem = "the policy after the change cannot be read: " + FileProblemText("the row", after.problem);
    } else if (!before.policy) {
        change.problem = "the policy before the change cannot be read: " + FileProblemText("the row", before.problem);
    }
    return change;
}

template <typename Row>
TransmitterSummary TransmitterOf(const Row& row) {
    return {row.template Optional<std::int32_t>(0), row.Text(1), row.template Optional<std::uint8_t>(2), row.Text(3),
            row.Text(4), static_cast<int>(row.Integer(5)), row.Integer(6) != 0};
}

}  // namespace history_rows
