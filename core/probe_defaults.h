#pragma once

#include <array>
#include <cstdint>

// What a probe type's calibration starts from when the type is chosen.
struct ProbeDefaults {
    float offset;
    float slope;
    float min;
    float max;
};

// One row per probe type code: pH, Redox, Chlorine, Oxygen.
extern const std::array<ProbeDefaults, 4> ProbeDefaultsTable;

// The row of a probe type code, or null for a code above 3.
const ProbeDefaults* ProbeDefaultsOf(std::uint8_t type);
