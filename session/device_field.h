#pragma once

#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"

#include <cstddef>
#include <cstdint>

// The values of the device that a front end shows, each in a field of its
// own: the configuration's, then the live values of a poll.
enum class DeviceField : std::uint8_t {
    Identity,
    Firmware,
    SerialNumber,
    OutputType,
    ProbeType,
    CalibrationDate,
    Damping,
    Offset,
    Slope,
    Depth,
    Min,
    Max,
    Voltage,
    Value,
    Ratio,
};

inline constexpr std::size_t DeviceFieldCount = 15;

DeviceField FieldOf(ConfigurationValue value);
DeviceField FieldOf(WritableValue value);

// The writable value a configuration value is, false for one that is only read.
bool WritableOf(ConfigurationValue value, WritableValue& writable);

// Copies the member of `value` from `from` into `to`.
void CopyMember(WritableValue value, const DeviceConfiguration& from, DeviceConfiguration& to);
