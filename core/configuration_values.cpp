#include "core/configuration_values.h"

#include "core/configuration_difference.h"
#include "core/formatted_text.h"
#include "core/real_format.h"
#include "core/value_text.h"
#include "language/translation.h"
#include "link/transaction_text.h"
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
    // TRANSLATORS: the second of each pair is the main window's label of the
    // value's field ("Converter" is the converter's identity, "Probe" the
    // probe type, "Calibration" the calibration date).
    {TrCNoop("value name", "identity"), TrNoop("Converter"), CodeOf(Command::Identity), ReadIdentity},
    {TrCNoop("value name", "firmware"), TrNoop("Firmware"), CodeOf(Command::FirmwareVersion),
     [](TransmitterLink& link, DeviceConfiguration& device) { return FirmwareVersion(link, device.firmware); }},
    {TrCNoop("value name", "serial number"), TrNoop("Serial number"), CodeOf(Command::SerialNumber),
     [](TransmitterLink& link, DeviceConfiguration& device) { return SerialNumber(link, device.serialNumber); }},
    {TrCNoop("value name", "output type"), TrNoop("Output"), CodeOf(Command::OutputType),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetOutputType(link, device.outputType); }},
    {TrCNoop("value name", "probe type"), TrNoop("Probe"), CodeOf(Command::ProbeType),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetProbeType(link, device.probeType); }},
    {TrCNoop("value name", "calibration date"), TrNoop("Calibration"), CodeOf(Command::CalibrationDate),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetCalibrationDate(link, device.calibrationDate); }},
    {TrCNoop("value name", "damping"), TrNoop("Damping"), CodeOf(Command::Damping),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetDamping(link, device.damping); }},
    {TrCNoop("value name", "offset"), TrNoop("Offset"), CodeOf(Command::Offset),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetOffset(link, device.offset); }},
    {TrCNoop("value name", "slope"), TrNoop("Slope"), CodeOf(Command::Slope),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetSlope(link, device.slope); }},
    {TrCNoop("value name", "depth"), TrNoop("Depth"), CodeOf(Command::Depth),
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetDepth(link, device.depth); }},
    {TrCNoop("value name", "min"), TrNoop("Min"), CodeOf(Command::Min), [](TransmitterLink& link, DeviceConfiguration& device) { return GetMin(link, device.min); }},
    {TrCNoop("value name", "max"), TrNoop("Max"), CodeOf(Command::Max), [](TransmitterLink& link, DeviceConfiguration& device) { return GetMax(link, device.max); }},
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

const char* FieldLabel(ConfigurationValue value, const TextLanguage& language) {
    return TrIn(language, RequestOf(value).label);
}

std::string ShownText(ConfigurationValue value, const DeviceConfiguration& device, const TextLanguage& language) {
    switch (value) {
    case V::Identity: return device.identity;
    case V::Firmware: return VersionText(device.firmware);
    case V::SerialNumber: return IntegerText(device.serialNumber);
    case V::OutputType: return TrIn(language, OutputTypeName(device.outputType));
    case V::ProbeType: return TrIn(language, ProbeTypeName(device.probeType));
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
    for (const ValueReadFailure& failure : failures) names.push_back(TrC(ValueNameContext, ValueName(failure.value)));
    const auto count = static_cast<unsigned long>(names.size());
    // TRANSLATORS: %s names the values: "firmware and offset".
    return FormattedText(TrN("The transmitter did not answer when its %s was read.",
                             "The transmitter did not answer when its %s were read.", count),
                         NameList(names).c_str());
}
