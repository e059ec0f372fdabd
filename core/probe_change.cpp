#include "core/probe_change.h"

ProbeChange ChangeProbeType(TransmitterLink& link, std::uint8_t type, const ProbeDefaults& defaults) {
    DeviceConfiguration wanted;
    wanted.probeType = type;
    wanted.offset = defaults.offset;
    wanted.slope = defaults.slope;
    wanted.min = defaults.min;
    wanted.max = defaults.max;
    wanted.calibrationDate = 0;
    ProbeChange change;
    change.wanted = wanted;
    for (const WritableValue value : {WritableValue::ProbeType, WritableValue::Offset, WritableValue::Slope,
                                      WritableValue::Min, WritableValue::Max, WritableValue::CalibrationDate}) {
        const WriteOutcome outcome = WriteValue(link, value, wanted, change.echoed);
        if (outcome.confirmed) {
            change.confirmed.push_back(value);
        } else {
            change.failures.push_back({value, outcome.failure});
        }
    }
    return change;
}
