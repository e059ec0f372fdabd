#pragma once

#include "history/history_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
// identity, the firmware and the probe type are shared; "demonstration",
// yes or no, is every transmitter's event's). '.' as the
// decimal mark, reals in their shortest exact text, an empty field for a
// value that is missing or belongs to another kind.
std::string HistoryCsv(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters);

// {"format": "VQ8 service history", "formatVersion": 1, "tool": ...,
// "transmitters": [{"serialNumber", "identity", "demonstration", "visits": [...],
// "writes": [...], "calibrations": [...]}]}, each list newest first, a
// missing value as null.
std::string HistoryJson(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters,
                        const std::string& toolVersion);

// Whether a reading of the history shows the demonstration transmitter's
// events (each its own transmitter, marked) beside the real ones.
enum class Demonstrations : std::uint8_t { Hidden, Shown };

// The store's transmitters, the last visited first, those of the
// demonstration transmitter left out unless `shown`.
std::vector<TransmitterSummary> TransmittersShown(HistoryStore& store, Demonstrations shown);

// One transmitter's events, each kind newest first: those of a row of
// Transmitters(), a demonstration's or a real one's as the row is.
struct TransmitterEvents {
    std::vector<VisitEvent> visits;
    std::vector<WriteEventRecord> writes;
    std::vector<CalibrationEvent> calibrations;
};
TransmitterEvents EventsOf(HistoryStore& store, const TransmitterSummary& transmitter);

// The events of `events` that belong to `transmitter`'s row: a
// demonstration's when it is one, real ones otherwise.
template <typename Event>
std::vector<Event> OfTransmitter(std::vector<Event> events, const TransmitterSummary& transmitter) {
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&transmitter](const Event& event) {
                                    return event.place.demonstration != transmitter.demonstration;
                                }),
                 events.end());
    return events;
}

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
