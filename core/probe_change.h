#pragma once

#include "core/configuration_file.h"
#include "core/probe_defaults.h"
#include "core/value_writes.h"
#include "link/transmitter_link.h"

#include <cstdint>
#include <vector>

// What a change of probe type wrote.
struct ProbeChange {
    DeviceConfiguration wanted;            // the values written, in their members
    std::vector<WritableValue> confirmed;  // in writing order, their echoes in `echoed`
    DeviceConfiguration echoed;
    std::vector<ValueWriteFailure> failures;
    bool Complete() const { return failures.empty(); }
};

// Writes the probe type, its defaults' offset, slope, min and max, and the
// calibration date 0 (never calibrated), in this order, each whatever
// became of the others.
ProbeChange ChangeProbeType(TransmitterLink& link, std::uint8_t type, const ProbeDefaults& defaults);
