#pragma once

#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "session/session_values.h"

#include <optional>
#include <string>

// The names of the writable values on the command line: the configuration
// file's keys ("probeType", "damping", "offset", ...), and `set`'s names
// ("damping", "offset", "slope", "depth", "min", "max").
const char* FileKey(WritableValue value);
std::optional<WritableValue> WritableOfKey(const std::string& key);
std::optional<WritableValue> SettableOfName(const std::string& name);

// The value in all its digits: a real's shortest exact text, a code as its field shows it.
std::string ExactText(WritableValue value, const DeviceConfiguration& device);
// "offset = 1.500": the device's echo as its field shows it, with the
// probe type's name in English as `probe` takes it; the same in every language.
std::string EchoText(WritableValue value, const DeviceConfiguration& echoed);
