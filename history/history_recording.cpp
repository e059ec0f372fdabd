#include "history/history_recording.h"

#include "language/translation.h"

#include <algorithm>

namespace {

bool Failed(const std::vector<ValueReadFailure>& failures, ConfigurationValue value) {
    return std::any_of(failures.begin(), failures.end(),
                       [value](const ValueReadFailure& failure) { return failure.value == value; });
}

template <typename T>
std::optional<T> IfRead(const std::vector<ValueReadFailure>& failures, ConfigurationValue value, T member) {
    if (Failed(failures, value)) return std::nullopt;
    return member;
}

}  // namespace

VisitEvent VisitOf(const EventPlace& place, const DeviceConfiguration& device,
                   const std::vector<ValueReadFailure>& failures) {
    using V = ConfigurationValue;
    VisitEvent visit;
    visit.place = place;
    visit.identity = IfRead(failures, V::Identity, device.identity);
    visit.firmware = IfRead(failures, V::Firmware, device.firmware);
    visit.serialNumber = IfRead(failures, V::SerialNumber, device.serialNumber);
    visit.outputType = IfRead(failures, V::OutputType, device.outputType);
    visit.probeType = IfRead(failures, V::ProbeType, device.probeType);
    visit.calibrationDate = IfRead(failures, V::CalibrationDate, device.calibrationDate);
    visit.damping = IfRead(failures, V::Damping, device.damping);
    visit.offset = IfRead(failures, V::Offset, device.offset);
    visit.slope = IfRead(failures, V::Slope, device.slope);
    visit.depth = IfRead(failures, V::Depth, device.depth);
    visit.min = IfRead(failures, V::Min, device.min);
    visit.max = IfRead(failures, V::Max, device.max);
    return visit;
}

DeviceConfiguration WithReal(WritableValue value, float real) {
    DeviceConfiguration device;
    switch (value) {
    case WritableValue::Offset: device.offset = real; break;
    case WritableValue::Slope: device.slope = real; break;
    case WritableValue::Depth: device.depth = real; break;
    case WritableValue::Min: device.min = real; break;
    case WritableValue::Max: device.max = real; break;
    case WritableValue::ProbeType:
    case WritableValue::Damping:
    case WritableValue::CalibrationDate: break;
    }
    return device;
}

WriteEventRecord WriteOf(const EventPlace& place, std::optional<std::int32_t> serialNumber, const WriteFacts& facts,
                         const char* startedBy) {
    WriteEventRecord write;
    write.place = place;
    write.serialNumber = serialNumber;
    write.value = WritableValueName(facts.value);
    if (facts.wanted != nullptr) write.asked = WritableValueText(facts.value, *facts.wanted);
    write.before = facts.before;
    write.confirmed = facts.confirmed;
    if (facts.confirmed && facts.echoed != nullptr) write.echo = WritableValueText(facts.value, *facts.echoed);
    if (!facts.confirmed) {
        // Kept in English, as the history keeps every text; shown through Tr.
        write.failure = facts.failure ? WriteFailureReason(*facts.failure) : TrNoop("the transmitter did not confirm it");
    }
    write.startedBy = startedBy;
    return write;
}
