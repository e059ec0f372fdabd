#pragma once

#include "core/probe_ageing.h"
#include "history/history_export.h"
#include "history/history_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The service history as the history window shows it, portable so that a
// native test checks every text: one transmitter's events in one list, the
// details of each, the transmitters' cells and the probe's slopes.

// The events of a row of Transmitters() as the window shows them: those of
// EventsOf, and for a transmitter without a serial number (its one visit)
// the serial-less writes and calibrations at the same computer and port
// from that visit on, before the next serial-less visit there: the events
// of that connect.
TransmitterEvents HistoryOf(HistoryStore& store, const TransmitterSummary& transmitter);

// One line of the events' list: which event (the kind and its index in
// TransmitterEvents' list of that kind, or for a change of the calibration
// policy its index in the changes) and its cells.
struct HistoryLine {
    HistoryEventKind kind{};
    std::size_t index{};
    std::string time;   // local, "2026-12-21 10:31:05"
    std::string event;  // "Visit", "Write", "Calibration", "Policy"
    std::string what;   // "offset 1.2 -> 1.25 (Write button)", ...
    std::string user;
    std::string port;
    bool policyChange{};
};

// All events in NewestFirst's order.
std::vector<HistoryLine> HistoryLines(const TransmitterEvents& events);
// The same with the calibration policy's changes (newest first, as
// PolicyChanges gives them) among them by their time, as the history
// window lists them: the rules a transmitter's calibrations were judged by
// beside them. At the same second the transmitter's events come first.
std::vector<HistoryLine> HistoryLinesWithPolicy(const TransmitterEvents& events,
                                                const std::vector<PolicyChangeEvent>& changes);

// The event's local time, its UTC time moved by its offset: "2026-12-21 10:31:05".
std::string LocalTimeText(const EventPlace& place);

// The details pane's text, lines ended by "\r\n". A visit: its twelve
// values as the main window shows them ("not read" for a missing one) and
// what differs from `before` (the transmitter's visit before it; null for
// none). A write: its fields. A calibration: its figures, and when it was
// judged by the plant's rules the limits, the verdicts and the policy's
// row; its certificate's number.
std::string VisitDetails(const VisitEvent& visit, const VisitEvent* before);
std::string WriteDetails(const WriteEventRecord& write);
std::string CalibrationDetails(const CalibrationEvent& calibration);

// The transmitters list's cells: serial number, identity ("VQ8 (demo)" for
// the demonstration transmitter), probe type, last
// visit, last calibration (local days and times as the store's UTC), the
// last calibration's age in days on `today` (empty without one), visits.
inline constexpr std::size_t TransmitterColumns = 7;
std::vector<std::string> TransmitterCells(const TransmitterSummary& transmitter, const CalendarDay& today);
// Which of those columns sort as numbers.
bool NumericTransmitterColumn(std::size_t column);

// Whether cell `a` goes before `b` in a column sorted upwards: numbers by
// value, texts as texts (ISO times sort so); an empty cell after every other.
bool CellBefore(const std::string& a, const std::string& b, bool numeric);

// The days from the UTC time's day ("2026-12-21T09:31:05Z") to `today`;
// nothing for a time that is not one.
std::optional<long> DaysSince(const std::string& utcTime, const CalendarDay& today);

// The slopes a pH probe's ageing is judged by: its two-point calibrations
// with a graded result, by their local day, oldest first. Empty for a
// transmitter of another probe type.
std::vector<SlopeOnDay> AgeingSlopes(const std::vector<CalibrationEvent>& calibrations);

// A change of the calibration policy as the events' list shows it beside
// the events (their "what" column): "ph.slope-min 90.0 -> 95.0 (SOP-12
// rev. 3)"; and its details, lines ended by "\r\n": when, who, where,
// why, each key before and after.
std::string PolicyChangeWhat(const PolicyChangeEvent& change);
std::string PolicyChangeDetails(const PolicyChangeEvent& change);

// Whether a typed certificate number (as ReadCertificateNumber reads it) is
// the calibration's, for a search in the history.
bool IsCertificateOf(const std::string& typed, const CalibrationEvent& calibration);

// The proposed name of a certificate's file: "VQ8 certificate 100001 2026-12-21.html",
// the day taken from the record's local time.
std::string CertificateFileName(const CalibrationRecord& record);
