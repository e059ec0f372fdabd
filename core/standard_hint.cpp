#include "core/standard_hint.h"

#include "core/calibration.h"
#include "core/assistant_limits.h"
#include "core/figure_text.h"

#include <cmath>

bool UsableForHints(const DeviceCalibration& device) {
    if (!device.known || device.date == 0) return false;
    if (!std::isfinite(device.offset) || !std::isfinite(device.slope)) return false;
    // The same check that warns after a written calibration.
    return std::fabs(device.offset) <= CalibrationState::PhOffsetLimit && device.slope <= CalibrationState::PhSlopeLimit;
}

double ExpectedVoltage(const DeviceCalibration& device, double normal) {
    return static_cast<double>(device.offset) +
           static_cast<double>(device.slope) * (normal - CalibrationState::PhReference);
}

StandardHint CheckStandard(const DeviceCalibration& device, double normal, double meanMillivolts) {
    if (!UsableForHints(device)) return {};
    if (std::fabs(meanMillivolts - ExpectedVoltage(device, normal)) <= assistant::StandardMatchMillivolts) return {};
    StandardHint hint{StandardHint::Kind::FitsNone, 0.0};
    double nearest = assistant::StandardMatchMillivolts;
    for (const double buffer : assistant::CommonBuffers) {
        const double distance = std::fabs(meanMillivolts - ExpectedVoltage(device, buffer));
        if (distance <= nearest) {
            nearest = distance;
            hint = {StandardHint::Kind::FitsBuffer, buffer};
        }
    }
    return hint;
}

std::string HintText(const StandardHint& hint, double normal) {
    switch (hint.kind) {
    case StandardHint::Kind::None: return {};
    case StandardHint::Kind::FitsBuffer:
        return "Fits pH " + FigureText(hint.buffer, 2) + ", not " + FigureText(normal, 2) + ": check the buffer";
    case StandardHint::Kind::FitsNone: return "Fits no common buffer: check the buffer and the probe";
    }
    return {};
}

bool PointsTooClose(double normal1, double normal2) {
    return std::fabs(normal1 - normal2) < assistant::MinimumPointSpacingPh;
}
