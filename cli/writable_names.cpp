#include "cli/writable_names.h"

#include "core/round_trip_real.h"

namespace {

struct WritableName {
    WritableValue value;
    const char* key;
    const char* setName;  // null for a value `set` does not write
};

const WritableName Names[] = {
    {WritableValue::ProbeType, "probeType", nullptr},
    {WritableValue::Damping, "damping", "damping"},
    {WritableValue::Offset, "offset", "offset"},
    {WritableValue::Slope, "slope", "slope"},
    {WritableValue::Depth, "depth", "depth"},
    {WritableValue::Min, "min", "min"},
    {WritableValue::Max, "max", "max"},
    {WritableValue::CalibrationDate, "calibrationDate", nullptr},
};

const WritableName& NameOf(WritableValue value) {
    for (const WritableName& name : Names) {
        if (name.value == value) return name;
    }
    return Names[0];
}

}  // namespace

const char* FileKey(WritableValue value) {
    return NameOf(value).key;
}

std::optional<WritableValue> WritableOfKey(const std::string& key) {
    for (const WritableName& name : Names) {
        if (key == name.key) return name.value;
    }
    return std::nullopt;
}

std::optional<WritableValue> SettableOfName(const std::string& text) {
    for (const WritableName& name : Names) {
        if (name.setName != nullptr && text == name.setName) return name.value;
    }
    return std::nullopt;
}

std::string ExactText(WritableValue value, const DeviceConfiguration& device) {
    switch (value) {
    case WritableValue::Offset: return RoundTripText(device.offset);
    case WritableValue::Slope: return RoundTripText(device.slope);
    case WritableValue::Depth: return RoundTripText(device.depth);
    case WritableValue::Min: return RoundTripText(device.min);
    case WritableValue::Max: return RoundTripText(device.max);
    case WritableValue::ProbeType:
    case WritableValue::Damping:
    case WritableValue::CalibrationDate: break;
    }
    return ShownText(ValueOf(value), device);
}

std::string EchoText(WritableValue value, const DeviceConfiguration& echoed) {
    // The set command's word and the value, in every language alike.
    return std::string(ValueName(ValueOf(value))) + " = " + ShownText(ValueOf(value), echoed, TextLanguage::English());
}
