#pragma once

#include "core/configuration_file.h"
#include "core/request_failure.h"
#include "language/text_language.h"
#include "link/transmitter_link.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The values of a configuration, each read by one request.
enum class ConfigurationValue : std::uint8_t {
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
};

// The value's name in messages, in English (shown through
// TrC(ValueNameContext, name)): "identity", "serial number", "offset", ...
const char* ValueName(ConfigurationValue value);

// The values each task reads, in the order it reads them: a connect after
// the identity, a save all of them, a load those a file can change and the
// serial number for its note.
extern const std::vector<ConfigurationValue> ConnectReads;
extern const std::vector<ConfigurationValue> SaveReads;
extern const std::vector<ConfigurationValue> LoadReads;

// A value whose request got no sound answer.
struct ValueReadFailure {
    ConfigurationValue value{};
    RequestFailure failure{};
};

// The label of the value's field in the main window, in `language`:
// "Converter", "Serial number", "Calibration", "Offset", ...
const char* FieldLabel(ConfigurationValue value, const TextLanguage& language = {});
// The value's text as its field shows it: "1.03", "pH", "2024-03-15",
// "1.235"; the output and probe types' names in `language`.
std::string ShownText(ConfigurationValue value, const DeviceConfiguration& device, const TextLanguage& language = {});

// Reads one value into its member of `device`; false leaves the member as it was.
bool ReadValue(TransmitterLink& link, ConfigurationValue value, DeviceConfiguration& device);

// Reads `values` in order, each whatever became of the others; `each`, when
// given, is told right after each request whether it was answered.
std::vector<ValueReadFailure> ReadValues(TransmitterLink& link, const std::vector<ConfigurationValue>& values,
                                         DeviceConfiguration& device,
                                         const std::function<void(ConfigurationValue, bool answered)>& each = {});

// "The transmitter did not answer when its firmware and offset were read.",
// in the language in use.
std::string UnansweredReadsText(const std::vector<ValueReadFailure>& failures);
