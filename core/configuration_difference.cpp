#include "core/configuration_difference.h"

#include "core/formatted_text.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"

#include "language/translation.h"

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
    case WritableValue::ProbeType: return TrCNoop("value name", "probe type");
    case WritableValue::Damping: return TrCNoop("value name", "damping");
    case WritableValue::Offset: return TrCNoop("value name", "offset");
    case WritableValue::Slope: return TrCNoop("value name", "slope");
    case WritableValue::Depth: return TrCNoop("value name", "depth");
    case WritableValue::Min: return TrCNoop("value name", "min");
    case WritableValue::Max: return TrCNoop("value name", "max");
    case WritableValue::CalibrationDate: return TrCNoop("value name", "calibration date");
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
        rows.push_back({WritableValue::ProbeType, Tr("Probe type"), ProbeTypeName(device.probeType), ProbeTypeName(file.probeType)});
    }
    if (device.damping != file.damping) {
        rows.push_back({WritableValue::Damping, Tr("Damping"), std::to_string(device.damping), std::to_string(file.damping)});
    }
    const struct {
        WritableValue value;
        const char* name;
        float DeviceConfiguration::*member;
    } reals[] = {
        {WritableValue::Offset, Tr("Offset"), &DeviceConfiguration::offset},
        {WritableValue::Slope, Tr("Slope"), &DeviceConfiguration::slope},
        {WritableValue::Depth, Tr("Depth"), &DeviceConfiguration::depth},
        {WritableValue::Min, Tr("Min"), &DeviceConfiguration::min},
        {WritableValue::Max, Tr("Max"), &DeviceConfiguration::max},
    };
    for (const auto& real : reals) {
        const float had = device.*real.member;
        const float wanted = file.*real.member;
        if (!SameBits(had, wanted)) rows.push_back({real.value, real.name, RealText(had), RealText(wanted)});
    }
    if (device.calibrationDate != file.calibrationDate) {
        rows.push_back({WritableValue::CalibrationDate, Tr("Calibration"), DateText(device.calibrationDate),
                        DateText(file.calibrationDate)});
    }
    return rows;
}

std::string NameList(const std::vector<const char*>& names, const TextLanguage& language) {
    if (names.empty()) return {};
    std::string list = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        // TRANSLATORS: the names of a list: "Probe type, Offset and Slope" is
        // "%s, %s" for all but the last, "%s and %s" before the last; Chinese
        // writes "、" and "和".
        list = i + 1 == names.size() ? FormattedText(TrCIn(language, "list", "%s and %s"), list.c_str(), names[i])
                                     : FormattedText(TrCIn(language, "list", "%s, %s"), list.c_str(), names[i]);
    }
    return list;
}
