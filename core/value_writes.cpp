#include "core/value_writes.h"

#include "link/transmitter_commands.h"

#include <cstring>

namespace {

template <typename T>
WriteOutcome Write(TransmitterLink& link, bool (*set)(TransmitterLink&, T&), Command command, T wanted, T& echoed) {
    const RequestWatch watch(link);
    T value = wanted;
    if (!set(link, value)) return {false, watch.Failure(static_cast<std::uint8_t>(command), true)};
    echoed = value;
    return {true, {}};
}

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

WriteOutcome WriteValue(TransmitterLink& link, WritableValue value, const DeviceConfiguration& wanted,
                        DeviceConfiguration& echoed) {
    switch (value) {
    case WritableValue::ProbeType: return Write(link, SetProbeType, Command::ProbeType, wanted.probeType, echoed.probeType);
    case WritableValue::Damping: return Write(link, SetDamping, Command::Damping, wanted.damping, echoed.damping);
    case WritableValue::Offset: return Write(link, SetOffset, Command::Offset, wanted.offset, echoed.offset);
    case WritableValue::Slope: return Write(link, SetSlope, Command::Slope, wanted.slope, echoed.slope);
    case WritableValue::Depth: return Write(link, SetDepth, Command::Depth, wanted.depth, echoed.depth);
    case WritableValue::Min: return Write(link, SetMin, Command::Min, wanted.min, echoed.min);
    case WritableValue::Max: return Write(link, SetMax, Command::Max, wanted.max, echoed.max);
    case WritableValue::CalibrationDate:
        return Write(link, SetCalibrationDate, Command::CalibrationDate, wanted.calibrationDate, echoed.calibrationDate);
    }
    return {};
}

bool EchoMatches(WritableValue value, const DeviceConfiguration& wanted, const DeviceConfiguration& echoed) {
    switch (value) {
    case WritableValue::ProbeType: return wanted.probeType == echoed.probeType;
    case WritableValue::Damping: return wanted.damping == echoed.damping;
    case WritableValue::Offset: return SameBits(wanted.offset, echoed.offset);
    case WritableValue::Slope: return SameBits(wanted.slope, echoed.slope);
    case WritableValue::Depth: return SameBits(wanted.depth, echoed.depth);
    case WritableValue::Min: return SameBits(wanted.min, echoed.min);
    case WritableValue::Max: return SameBits(wanted.max, echoed.max);
    case WritableValue::CalibrationDate: return wanted.calibrationDate == echoed.calibrationDate;
    }
    return false;
}
