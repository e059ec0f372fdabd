#pragma once

#include "core/configuration_file.h"
#include "language/text_language.h"

#include <string>
#include <vector>

// The values of a configuration that the tool writes, in the order it
// writes them: the probe type first.
enum class WritableValue { ProbeType, Damping, Offset, Slope, Depth, Min, Max, CalibrationDate };

// The value's name in lower case, as the history keeps it (in English,
// shown through TrC(ValueNameContext, name)): "probe type", "damping",
// "offset", ..., "calibration date".
const char* WritableValueName(WritableValue value);
// The value's member of `device` as the differences dialog shows it: the
// probe type's name, reals in their shortest exact text, the date as
// "2024-03-15".
std::string WritableValueText(WritableValue value, const DeviceConfiguration& device);

// One writable value in which the device and a file differ, with both as
// the differences dialog shows them.
struct ValueDifference {
    WritableValue value;
    const char* name;  // "Probe type", "Offset", ..., in the language in use
    std::string deviceText;
    std::string fileText;
};

// The writable values that differ, in writing order. Reals differ when
// their bits do, and show as their shortest exact text.
std::vector<ValueDifference> Differences(const DeviceConfiguration& device, const DeviceConfiguration& file);

// "Probe type, Offset and Slope" in `language`; empty for none.
std::string NameList(const std::vector<const char*>& names, const TextLanguage& language = {});
