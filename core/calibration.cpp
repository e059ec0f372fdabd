#include "core/calibration.h"

#include "link/transmitter_commands.h"

#include <cmath>

namespace {

double Wide(float value) {
    return static_cast<double>(value);
}

float Narrow(double value) {
    return static_cast<float>(value);
}

std::uint32_t Bcd(std::uint32_t value) {
    std::uint32_t packed = 0;
    for (std::uint32_t shift = 0; value > 0 && shift < 32; shift += 4, value /= 10) packed |= (value % 10) << shift;
    return packed;
}

}  // namespace

StartOutcome CalibrationState::StartPoint(std::int32_t index, float normal, bool normalValid) {
    if (activePoint != 0) return StartOutcome::Ignored;
    CalibrationPoint& point = PointAt(index);
    point.normal = normal;
    const bool negativeAllowed = index == 1 && probeType == ProbeRedox;
    if (!normalValid || !std::isfinite(normal) || (normal < 0.0f && !negativeAllowed)) {
        point.done = false;
        return StartOutcome::Refused;
    }
    sampleSum = 0.0;
    sampleCount = 0;
    activePoint = index == 2 ? 2 : 1;
    return StartOutcome::Started;
}

std::optional<CompletedPoint> CalibrationState::AddSample(float voltage) {
    if (activePoint == 0) return std::nullopt;
    sampleSum += Wide(voltage);
    ++sampleCount;
    if (sampleCount < SamplesPerPoint) return std::nullopt;
    CalibrationPoint& point = PointAt(activePoint);
    point.voltage = Narrow(sampleSum / sampleCount);
    point.done = true;
    const CompletedPoint completed{activePoint, point.voltage};
    activePoint = 0;
    return completed;
}

bool CalibrationState::PointsValid() const {
    if (singlePoint) {
        if (!point1.done) return false;
        if (point1.normal == 0.0f && probeType != ProbePh && probeType != ProbeRedox) return false;
    } else {
        if (!point1.done || !point2.done || point1.normal == point2.normal) return false;
    }
    // A result that is no finite float would be a wrong calibration.
    const CalibrationResult result = ComputeCalibration();
    return std::isfinite(result.offset) && std::isfinite(result.slope);
}

CalibrationResult CalibrationState::ComputeCalibration() const {
    const double n1 = Wide(point1.normal);
    const double v1 = Wide(point1.voltage);
    const double n2 = Wide(point2.normal);
    const double v2 = Wide(point2.voltage);
    CalibrationResult result;
    if (probeType == ProbeRedox) {
        result.slope = 1.0f;
        result.offset = Narrow(v1 - n1);
    } else if (probeType == ProbePh) {
        result.slope = singlePoint ? SinglePointPhSlope : Narrow((v2 - v1) / (n2 - n1));
        result.offset = Narrow(v1 - (n1 - PhReference) * Wide(result.slope));
        result.outOfRange = std::fabs(result.offset) > PhOffsetLimit || result.slope > PhSlopeLimit;
    } else if (singlePoint) {
        result.slope = Narrow(v1 / n1);
        result.offset = 0.0f;
    } else {
        result.slope = Narrow((v2 - v1) / (n2 - n1));
        result.offset = Narrow(v1 - Wide(result.slope) * n1);
    }
    return result;
}

std::uint32_t CalibrationDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    return (Bcd(year) & 0xFFFFu) << 16 | (Bcd(month) & 0xFFu) << 8 | (Bcd(day) & 0xFFu);
}

CalibrationEchoes WriteCalibration(TransmitterLink& link, const CalibrationResult& result, std::uint32_t date) {
    CalibrationEchoes echoes{false, result.offset, false, result.slope, false, date};
    echoes.offsetWritten = SetOffset(link, echoes.offset);
    echoes.slopeWritten = SetSlope(link, echoes.slope);
    echoes.dateWritten = SetCalibrationDate(link, echoes.date);
    return echoes;
}

DeviceCalibration ReadDeviceCalibration(TransmitterLink& link) {
    DeviceCalibration device;
    device.known = GetOffset(link, device.offset) && GetSlope(link, device.slope) && GetCalibrationDate(link, device.date);
    return device;
}
