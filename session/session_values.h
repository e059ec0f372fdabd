#pragma once

#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"

#include <cstddef>
#include <cstdint>

// The values a session shows beside the configuration's: the live values of
// a poll, each in a field of its own.
enum class LiveValue : std::uint8_t { Voltage, Value, Ratio };

inline constexpr std::size_t LiveValueCount = 3;
inline constexpr std::size_t ConfigurationValueCount = static_cast<std::size_t>(ConfigurationValue::Max) + 1;

// The configuration value a writable value is.
ConfigurationValue ValueOf(WritableValue value);
// The writable value a configuration value is, false for one that is only read.
bool WritableOf(ConfigurationValue value, WritableValue& writable);

// Copies the member of `value` from `from` into `to`.
void CopyMember(WritableValue value, const DeviceConfiguration& from, DeviceConfiguration& to);
