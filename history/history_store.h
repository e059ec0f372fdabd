#pragma once

#include "history/history_events.h"

#include <optional>
#include <string>
#include <vector>

// How a history store took an event or an open.
struct HistoryResult {
    bool ok{};
    std::string problem;  // what went wrong, for the one message: "the disk is full", ...
};

// One transmitter as the history knows it.
struct TransmitterSummary {
    std::optional<std::int32_t> serialNumber;  // none: one visit without a serial number
    std::string identity;
    std::optional<std::uint8_t> probeType;
    std::string lastVisitUtc;
    std::string lastCalibrationUtc;  // empty for none
    int visits{};
    // The demonstration transmitter's events: a transmitter of their own.
    bool demonstration{};
};

// What the tool keeps of every transmitter it met: visits, writes and
// calibrations, appended and never changed. The windows and vq8ctl talk to
// this interface; a store on a file and one on a server implement it.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // False, with nothing written, while the store cannot take events
    // (opened for reading only, or not opened).
    virtual bool Writable() const = 0;

    virtual HistoryResult AddVisit(const VisitEvent& visit) = 0;
    virtual HistoryResult AddWrite(const WriteEventRecord& write) = 0;
    virtual HistoryResult AddCalibration(const CalibrationEvent& calibration) = 0;
    virtual HistoryResult AddPolicyChange(const PolicyChangeEvent& change) = 0;
    // The events of one action in one transaction, in their order: all of
    // them are kept, or none.
    virtual HistoryResult AddEvents(const std::vector<KeptEvent>& events) = 0;

    // The transmitters seen, the last visited first.
    virtual std::vector<TransmitterSummary> Transmitters() = 0;
    // One transmitter's events, newest first.
    virtual std::vector<VisitEvent> Visits(std::optional<std::int32_t> serialNumber) = 0;
    virtual std::vector<WriteEventRecord> Writes(std::optional<std::int32_t> serialNumber) = 0;
    virtual std::vector<CalibrationEvent> Calibrations(std::optional<std::int32_t> serialNumber) = 0;
    // Every change of the calibration policy, newest first (within a second
    // as the store took them): the audit trail.
    virtual std::vector<PolicyChangeEvent> PolicyChanges() = 0;
    // The change that applies: the newest (by its UTC time, then its event
    // id) of those no other change replaced; nothing while the defaults apply.
    virtual std::optional<PolicyChangeEvent> NewestPolicyChange() = 0;
};
