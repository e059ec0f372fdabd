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
// The list of `set`'s names, for a usage message: "damping, offset, ... or max".
const char* SettableNames();

// The value in all its digits: a real's shortest exact text, a code as its field shows it.
std::string ExactText(WritableValue value, const DeviceConfiguration& device);
// "offset = 1.500": the device's echo as its field shows it.
std::string EchoText(WritableValue value, const DeviceConfiguration& echoed);
