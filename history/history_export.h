#pragma once

#include "history/history_store.h"

#include <cstddef>
#include <string>
#include <vector>

// The service history of some transmitters as a file for a spreadsheet or
// another program: every visit, write and calibration with every field.
// A transmitter without a serial number (a row of Transmitters() of its
// own) is its one visit, found by its time: no write or calibration and no
// other serial-less visit is merged into it.

// RFC 4180: a header record, then one record per event, newest first
// within each transmitter; the column "event" says visit, write or
// calibration, and each kind fills its own columns (the place, the
// identity, the firmware and the probe type are shared). '.' as the
// decimal mark, reals in their shortest exact text, an empty field for a
// value that is missing or belongs to another kind.
std::string HistoryCsv(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters);

// {"format": "VQ8 service history", "formatVersion": 1, "tool": ...,
// "transmitters": [{"serialNumber", "identity", "visits": [...],
// "writes": [...], "calibrations": [...]}]}, each list newest first, a
// missing value as null.
std::string HistoryJson(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters,
                        const std::string& toolVersion);

// One transmitter's events, each kind newest first.
struct TransmitterEvents {
    std::vector<VisitEvent> visits;
    std::vector<WriteEventRecord> writes;
    std::vector<CalibrationEvent> calibrations;
};
TransmitterEvents EventsOf(HistoryStore& store, const TransmitterSummary& transmitter);

// Which event of TransmitterEvents: the kind and the index in its list.
enum class HistoryEventKind { Visit, Write, Calibration };
struct EventIndex {
    HistoryEventKind kind{};
    std::size_t index{};
};
// All of them newest first by their UTC time; within one second a
// calibration before its writes and the writes before the visit, the
// order they were kept in.
std::vector<EventIndex> NewestFirst(const TransmitterEvents& events);

// "visit", "write", "calibration", as the export writes them; shown
// through TrC(EventKindContext, name).
inline constexpr const char* EventKindContext = "event";
const char* EventKindName(HistoryEventKind kind);
