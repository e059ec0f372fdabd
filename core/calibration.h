#pragma once

#include "core/standard_hint.h"
#include "language/translation.h"
#include "link/transmitter_link.h"

#include <cstdint>
#include <optional>

// One calibration point: the standard's value and the probe's mean voltage.
struct CalibrationPoint {
    float normal{};   // value of the standard, taken when the point started
    float voltage{};  // mean probe voltage in mV, valid when `done`
    bool done{};      // a mean has been taken since the point was last refused
};

struct CalibrationResult {
    float offset{};
    float slope{};
    bool outOfRange{};  // a pH result outside the expected range
};

enum class StartOutcome { Started, Refused, Ignored };

// Reported by AddSample when a point's averaging is complete.
struct CompletedPoint {
    std::int32_t index{};
    float voltage{};
};

// What the transmitter answered to the writes of WriteCalibration: each
// value is the device's echo when its write succeeded, else what was sent.
struct CalibrationEchoes {
    bool offsetWritten{};
    float offset{};
    bool slopeWritten{};
    float slope{};
    bool dateWritten{};
    std::uint32_t date{};
};

// The arithmetic and rules of a one- or two-point probe calibration: the
// averaging of probe voltages into points, the check of the points, and
// slope and offset by the rules of the probe type.
class CalibrationState {
public:
    static constexpr std::int32_t SamplesPerPoint = 66;
    static constexpr float SinglePointPhSlope = -58.0f;  // mV per pH unit
    static constexpr double PhReference = 7.0;
    static constexpr float PhOffsetLimit = 25.0f;   // mV, in magnitude
    static constexpr float PhSlopeLimit = -50.0f;   // mV per pH unit; steeper passes

    // Starts averaging point 1 or 2 with the standard's value; `normalValid`
    // tells whether its text was a number. Ignored while a point is being
    // sampled. Refused, and the point no longer done, for an invalid or not
    // finite normal, and for a negative one except at point 1 of a Redox
    // probe. The normal is kept even when refused.
    StartOutcome StartPoint(std::int32_t index, float normal, bool normalValid);
    // Adds a probe voltage (mV) to the point being sampled; the 66th one
    // completes it and is reported with the point's mean.
    std::optional<CompletedPoint> AddSample(float voltage);
    // Whether the points are complete and distinct as the mode needs, and
    // give a finite slope and offset.
    bool PointsValid() const;
    // Slope and offset from the points; only after PointsValid.
    CalibrationResult ComputeCalibration() const;

    std::uint8_t ProbeType() const { return probeType; }
    void SetProbeType(std::uint8_t type) { probeType = type; }
    bool SinglePoint() const { return singlePoint; }
    void SetSinglePoint(bool single) { singlePoint = single; }
    // Point 1 or 2.
    const CalibrationPoint& Point(std::int32_t index) const { return index == 2 ? point2 : point1; }
    // 0 when no point is being sampled, else 1 or 2.
    std::int32_t ActivePoint() const { return activePoint; }
    std::int32_t SampleCount() const { return sampleCount; }

private:
    CalibrationPoint& PointAt(std::int32_t index) { return index == 2 ? point2 : point1; }

    std::uint8_t probeType{};
    bool singlePoint{};
    CalibrationPoint point1{};
    CalibrationPoint point2{};
    std::int32_t activePoint{};
    double sampleSum{};
    std::int32_t sampleCount{};
};

// The calibration date stamp: BCD(year) << 16 | BCD(month) << 8 | BCD(day);
// 5 March 2024 gives 0x20240305.
std::uint32_t CalibrationDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// Writes offset, slope and date, in this order, each whatever became of the
// others.
CalibrationEchoes WriteCalibration(TransmitterLink& link, const CalibrationResult& result, std::uint32_t date);

// Milliseconds between two samples of the probe voltage while a point is taken.
inline constexpr int CalibrationSamplingPeriodMs = 300;

// The calibration the device holds, read as offset, slope and date (each
// only after the one before answered): a calibration's "as found".
DeviceCalibration ReadDeviceCalibration(TransmitterLink& link);

// The warning after a calibration whose pH result is outside the expected
// range; shown through Tr.
inline constexpr const char* OutOfRangeText = TrNoop("Probe parameters are outside the expected range!");
