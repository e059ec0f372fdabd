#pragma once

#include "core/calibration_due.h"
#include "core/calibration_policy.h"
#include "history/history_export.h"
#include "history/history_store.h"

#include <cstdint>
#include <optional>
#include <vector>

// When each transmitter of the history is due, as `vq8ctl history --due`
// lists it and the history window's Due column shows it.
struct TransmitterDue {
    TransmitterSummary transmitter;
    std::optional<std::uint8_t> probeType;          // its newest visit's
    std::optional<std::uint32_t> calibrationDate;   // packed BCD: the newest the history knows
    CalibrationDue due;
};

// The calibration date the history knows last of a transmitter's events:
// its newest visit's, unless a confirmed write of the date (a calibration's,
// a probe change's) came after it.
std::optional<std::uint32_t> LatestCalibrationDate(const TransmitterEvents& events);

// One transmitter's due state by the policy's interval of its probe type.
TransmitterDue DueOfTransmitter(const TransmitterSummary& transmitter, const TransmitterEvents& events,
                                const CalibrationPolicy& policy, const CalendarDay& today);

// Every real transmitter with a serial number, the most overdue first (a
// serial-less visit is no one transmitter to call back, the demonstration
// transmitter never due).
std::vector<TransmitterDue> DueOfTransmitters(HistoryStore& store, const CalibrationPolicy& policy,
                                              const CalendarDay& today);
