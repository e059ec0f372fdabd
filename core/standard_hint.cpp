#include "core/standard_hint.h"

#include "core/calibration.h"
#include "core/assistant_limits.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"

#include <cstdio>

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

std::string HintText(const StandardHint& hint, double normal, const TextLanguage& language) {
    switch (hint.kind) {
    case StandardHint::Kind::None: return {};
    case StandardHint::Kind::FitsBuffer:
        // TRANSLATORS: the point's mean fits another buffer (pH 10.01) than the one typed (4.01).
        return FormattedText(TrIn(language, "Fits pH %s, not %s: check the buffer"), FigureText(hint.buffer, 2).c_str(),
                             FigureText(normal, 2).c_str());
    case StandardHint::Kind::FitsNone: return TrIn(language, "Fits no common buffer: check the buffer and the probe");
    }
    return {};
}

std::string KeptHintText(const std::string& kept, const TextLanguage& language) {
    constexpr const char* None = "Fits no common buffer: check the buffer and the probe";
    if (kept == None) return TrIn(language, None);
    // "Fits pH 10.01, not 4.01: check the buffer": the figures back, each of them as written.
    char buffer[16] = {};
    char normal[16] = {};
    int end = 0;
    if (std::sscanf(kept.c_str(), "Fits pH %15[0-9.-], not %15[0-9.-]: check the buffer%n", buffer, normal, &end) == 2 &&
        static_cast<std::size_t>(end) == kept.size()) {
        return FormattedText(TrIn(language, "Fits pH %s, not %s: check the buffer"), buffer, normal);
    }
    return kept;
}

bool PointsTooClose(double normal1, double normal2) {
    return std::fabs(normal1 - normal2) < assistant::MinimumPointSpacingPh;
}
