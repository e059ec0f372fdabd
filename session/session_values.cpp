#include "session/session_values.h"

namespace {

struct ValuePair {
    WritableValue writable;
    ConfigurationValue value;
};

constexpr ValuePair Pairs[] = {
    {WritableValue::ProbeType, ConfigurationValue::ProbeType},
    {WritableValue::Damping, ConfigurationValue::Damping},
    {WritableValue::Offset, ConfigurationValue::Offset},
    {WritableValue::Slope, ConfigurationValue::Slope},
    {WritableValue::Depth, ConfigurationValue::Depth},
    {WritableValue::Min, ConfigurationValue::Min},
    {WritableValue::Max, ConfigurationValue::Max},
    {WritableValue::CalibrationDate, ConfigurationValue::CalibrationDate},
};

}  // namespace

ConfigurationValue ValueOf(WritableValue value) {
    for (const ValuePair& pair : Pairs) {
        if (pair.writable == value) return pair.value;
    }
    return ConfigurationValue::ProbeType;
}

bool WritableOf(ConfigurationValue value, WritableValue& writable) {
    for (const ValuePair& pair : Pairs) {
        if (pair.value != value) continue;
        writable = pair.writable;
        return true;
    }
    return false;
}

void CopyMember(WritableValue value, const DeviceConfiguration& from, DeviceConfiguration& to) {
    switch (value) {
    case WritableValue::ProbeType: to.probeType = from.probeType; return;
    case WritableValue::Damping: to.damping = from.damping; return;
    case WritableValue::Offset: to.offset = from.offset; return;
    case WritableValue::Slope: to.slope = from.slope; return;
    case WritableValue::Depth: to.depth = from.depth; return;
    case WritableValue::Min: to.min = from.min; return;
    case WritableValue::Max: to.max = from.max; return;
    case WritableValue::CalibrationDate: to.calibrationDate = from.calibrationDate; return;
    }
}
