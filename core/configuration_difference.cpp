#include "core/configuration_difference.h"

#include "core/round_trip_real.h"
#include "core/value_text.h"

#include <cmath>
#include <cstring>

namespace {

std::string RealText(float value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return RoundTripText(value);
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

const char* WritableValueName(WritableValue value) {
    switch (value) {
    case WritableValue::ProbeType: return "probe type";
    case WritableValue::Damping: return "damping";
    case WritableValue::Offset: return "offset";
    case WritableValue::Slope: return "slope";
    case WritableValue::Depth: return "depth";
    case WritableValue::Min: return "min";
    case WritableValue::Max: return "max";
    case WritableValue::CalibrationDate: return "calibration date";
    }
    return "";
}

std::string WritableValueText(WritableValue value, const DeviceConfiguration& device) {
    switch (value) {
    case WritableValue::ProbeType: return ProbeTypeName(device.probeType);
    case WritableValue::Damping: return std::to_string(device.damping);
    case WritableValue::Offset: return RealText(device.offset);
    case WritableValue::Slope: return RealText(device.slope);
    case WritableValue::Depth: return RealText(device.depth);
    case WritableValue::Min: return RealText(device.min);
    case WritableValue::Max: return RealText(device.max);
    case WritableValue::CalibrationDate: return DateText(device.calibrationDate);
    }
    return "";
}

std::vector<ValueDifference> Differences(const DeviceConfiguration& device, const DeviceConfiguration& file) {
    std::vector<ValueDifference> rows;
    if (device.probeType != file.probeType) {
        rows.push_back({WritableValue::ProbeType, "Probe type", ProbeTypeName(device.probeType), ProbeTypeName(file.probeType)});
    }
    if (device.damping != file.damping) {
        rows.push_back({WritableValue::Damping, "Damping", std::to_string(device.damping), std::to_string(file.damping)});
    }
    const struct {
        WritableValue value;
        const char* name;
        float DeviceConfiguration::*member;
    } reals[] = {
        {WritableValue::Offset, "Offset", &DeviceConfiguration::offset},
        {WritableValue::Slope, "Slope", &DeviceConfiguration::slope},
        {WritableValue::Depth, "Depth", &DeviceConfiguration::depth},
        {WritableValue::Min, "Min", &DeviceConfiguration::min},
        {WritableValue::Max, "Max", &DeviceConfiguration::max},
    };
    for (const auto& real : reals) {
        const float had = device.*real.member;
        const float wanted = file.*real.member;
        if (!SameBits(had, wanted)) rows.push_back({real.value, real.name, RealText(had), RealText(wanted)});
    }
    if (device.calibrationDate != file.calibrationDate) {
        rows.push_back({WritableValue::CalibrationDate, "Calibration", DateText(device.calibrationDate),
                        DateText(file.calibrationDate)});
    }
    return rows;
}

std::string NameList(const std::vector<const char*>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}
