#pragma once

#include "language/text_language.h"
#include "language/translation.h"

#include <cstdint>
#include <string>

// The pH calibration the device held when the calibration dialog opened.
struct DeviceCalibration {
    bool known{};          // offset, slope and date were all read
    float offset{};        // mV
    float slope{};         // mV per pH unit
    std::uint32_t date{};  // packed BCD; 0 when the device was never calibrated
};

// Whether a point's mean fits the standard typed for it.
struct StandardHint {
    enum class Kind {
        None,        // fits, or nothing to judge it by
        FitsBuffer,  // fits the common buffer `buffer` instead
        FitsNone,    // fits no common buffer
    };
    Kind kind{Kind::None};
    double buffer{};
};

// Whether the device's calibration can tell the voltage a standard gives:
// known, dated, finite and within the range check.
bool UsableForHints(const DeviceCalibration& device);

// The voltage a pH standard of `normal` gives by the device's calibration:
// offset + slope * (normal - 7).
double ExpectedVoltage(const DeviceCalibration& device, double normal);

// Compares a completed pH point's mean with the voltage expected for its
// normal; a mean farther than the match distance names the nearest common
// buffer within that distance, or none. No hint without a usable device
// calibration.
StandardHint CheckStandard(const DeviceCalibration& device, double normal, double meanMillivolts);

// "Fits pH 10.01, not 4.01: check the buffer", "Fits no common buffer:
// check the buffer and the probe", empty for no hint; in `language` (a
// record keeps English).
std::string HintText(const StandardHint& hint, double normal, const TextLanguage& language = {});
// A hint as a record keeps it (HintText in English), in `language`; a text
// that is no hint of this tool's stays as it is.
std::string KeptHintText(const std::string& kept, const TextLanguage& language = {});

// Whether two pH normals lie closer together than the minimum spacing.
bool PointsTooClose(double normal1, double normal2);

// The line shown for points that are too close; shown through Tr.
inline constexpr const char* PointsTooCloseText = TrNoop("Points closer than 2 pH: the slope will be unreliable.");
