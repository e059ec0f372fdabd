#pragma once

#include "core/calibration_policy.h"
#include "core/calibration_record.h"
#include "core/configuration_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// Who and where an event of the history happened, and when.
struct EventPlace {
    std::string utcTime;       // "2026-12-21T09:31:05Z"
    int utcOffsetMinutes{};    // the local time's distance from UTC then
    std::string user;          // the system's user name
    std::string computer;
    std::string port;
    // The event's own id, a UUID: the same event on any store is one event.
    // Made by the store that first keeps it, when empty.
    std::string eventId;
    // At the demonstration transmitter: kept apart from real work (hidden
    // unless asked for, never uploaded to a team server).
    bool demonstration{};
};

// A successful connect: the configuration as read; a value that was not
// read has no value.
struct VisitEvent {
    EventPlace place;
    std::optional<std::int32_t> serialNumber;
    std::optional<std::string> identity;
    std::optional<std::uint16_t> firmware;
    std::optional<std::uint8_t> outputType;
    std::optional<std::uint8_t> probeType;
    std::optional<std::uint32_t> calibrationDate;
    std::optional<std::uint8_t> damping;
    std::optional<float> offset, slope, depth, min, max;
};

// A write the tool made: the value asked, the one before, the device's
// echo, whether it was confirmed, and what started it.
struct WriteEventRecord {
    EventPlace place;
    std::optional<std::int32_t> serialNumber;
    std::string value;      // "offset", "probe type", ...
    std::string asked;      // as the configuration file writes it
    std::string before;     // empty when not known
    std::string echo;       // empty when not confirmed
    bool confirmed{};
    std::string failure;    // how it failed, when not confirmed
    std::string startedBy;  // "Write button", "Load configuration", "probe dialog", "calibration", ...
};

// A calibration that OK wrote, with everything its record holds.
struct CalibrationEvent {
    EventPlace place;
    CalibrationRecord record;
};

// A change of the plant's calibration policy: the whole policy before and
// after, why (never empty), and the row it changed (its event id; empty for
// the first). The newest row that no other changed applies.
struct PolicyChangeEvent {
    EventPlace place;  // its port is empty
    std::string replaces;
    std::string reason;
    CalibrationPolicy before{DefaultPolicy()};
    CalibrationPolicy after{DefaultPolicy()};
    // A row whose policies cannot be read (the defaults stand for them): why.
    std::string problem{};
};

// One event of any kind.
using KeptEvent = std::variant<VisitEvent, WriteEventRecord, CalibrationEvent, PolicyChangeEvent>;
