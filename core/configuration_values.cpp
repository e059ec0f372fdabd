#include "core/configuration_values.h"

#include "core/configuration_difference.h"
#include "core/real_format.h"
#include "core/value_text.h"
#include "link/transmitter_commands.h"

namespace {

struct ValueRequest {
    const char* name;
    const char* label;
    std::uint8_t code;
    bool (*read)(TransmitterLink&, DeviceConfiguration&);
};

bool ReadIdentity(TransmitterLink& link, DeviceConfiguration& device) {
    const std::optional<std::string> identity = Identity(link);
    if (identity.has_value()) device.identity = *identity;
    return identity.has_value();
}

constexpr std::uint8_t CodeOf(Command command) {
    return static_cast<std::uint8_t>(command);
}

// By ConfigurationValue.
const ValueRequest Requests[] = {
    {"identity", "Converter", CodeOf(Command::Identity), ReadIdentity},
    {"firmware", "Firmware", CodeOf(Command::FirmwareVersion),
     [](TransmitterLink& link, DeviceConfiguration& device) { return FirmwareVersion(link, device.firmware); }},
    {"serial number", "Serial number", CodeOf(Command::SerialNumber),
     [](TransmitterLink& link, DeviceConfiguration& device) { return SerialNumber(link, device.serialNumber); }},
    {"output type", "Output", CodeOf(Command::OutputType),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetOutputType(link, device.outputType); }},
    {"probe type", "Probe", CodeOf(Command::ProbeType),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetProbeType(link, device.probeType); }},
    {"calibration date", "Calibration", CodeOf(Command::CalibrationDate),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetCalibrationDate(link, device.calibrationDate); }},
    {"damping", "Damping", CodeOf(Command::Damping),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetDamping(link, device.damping); }},
    {"offset", "Offset", CodeOf(Command::Offset),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetOffset(link, device.offset); }},
    {"slope", "Slope", CodeOf(Command::Slope),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetSlope(link, device.slope); }},
    {"depth", "Depth", CodeOf(Command::Depth),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetDepth(link, device.depth); }},
    {"min", "Min", CodeOf(Command::Min), [](TransmitterLink& link, DeviceConfiguration& device) { return GetMin(link, device.min); }},
    {"max", "Max", CodeOf(Command::Max), [](TransmitterLink& link, DeviceConfiguration& device) { return GetMax(link, device.max); }},
};

const ValueRequest& RequestOf(ConfigurationValue value) {
    return Requests[static_cast<std::size_t>(value)];
}

using V = ConfigurationValue;

}  // namespace

const std::vector<ConfigurationValue> ConnectReads = {V::Firmware, V::SerialNumber, V::OutputType, V::ProbeType,
                                                      V::CalibrationDate, V::Damping, V::Offset, V::Slope,
                                                      V::Depth, V::Min, V::Max};
const std::vector<ConfigurationValue> SaveReads = {V::Identity, V::Firmware, V::SerialNumber, V::OutputType,
                                                   V::ProbeType, V::CalibrationDate, V::Damping, V::Offset,
                                                   V::Slope, V::Depth, V::Min, V::Max};
const std::vector<ConfigurationValue> LoadReads = {V::SerialNumber, V::ProbeType, V::CalibrationDate, V::Damping,
                                                   V::Offset, V::Slope, V::Depth, V::Min, V::Max};

const char* ValueName(ConfigurationValue value) {
    return RequestOf(value).name;
}

const char* FieldLabel(ConfigurationValue value) {
    return RequestOf(value).label;
}

std::string ShownText(ConfigurationValue value, const DeviceConfiguration& device) {
    switch (value) {
    case V::Identity: return device.identity;
    case V::Firmware: return VersionText(device.firmware);
    case V::SerialNumber: return IntegerText(device.serialNumber);
    case V::OutputType: return OutputTypeName(device.outputType);
    case V::ProbeType: return ProbeTypeName(device.probeType);
    case V::CalibrationDate: return DateText(device.calibrationDate);
    case V::Damping: return std::to_string(device.damping);
    case V::Offset: return FormatReal(device.offset, OffsetDecimals);
    case V::Slope: return FormatReal(device.slope, SlopeDecimals);
    case V::Depth: return FormatReal(device.depth, DepthDecimals);
    case V::Min: return FormatReal(device.min, LimitDecimals);
    case V::Max: return FormatReal(device.max, LimitDecimals);
    }
    return {};
}

bool ReadValue(TransmitterLink& link, ConfigurationValue value, DeviceConfiguration& device) {
    return RequestOf(value).read(link, device);
}

std::vector<ValueReadFailure> ReadValues(TransmitterLink& link, const std::vector<ConfigurationValue>& values,
                                         DeviceConfiguration& device,
                                         const std::function<void(ConfigurationValue, bool answered)>& each) {
    std::vector<ValueReadFailure> failures;
    for (const ConfigurationValue value : values) {
        const RequestWatch watch(link);
        const bool answered = ReadValue(link, value, device);
        if (!answered) failures.push_back({value, watch.Failure(RequestOf(value).code, false)});
        if (each) each(value, answered);
    }
    return failures;
}

std::string UnansweredReadsText(const std::vector<ValueReadFailure>& failures) {
    std::vector<const char*> names;
    for (const ValueReadFailure& failure : failures) names.push_back(ValueName(failure.value));
    return "The transmitter did not answer when its " + NameList(names) + (names.size() == 1 ? " was" : " were") +
           " read.";
}
