#pragma once

#include "core/calibration.h"
#include "core/calibration_record.h"
#include "core/point_stability.h"
#include "core/standard_hint.h"

#include <optional>
#include <string>

// What a calibration judged of its points on the way: each completed
// point's figures and hint, for its record.
struct PointJudgements {
    std::optional<Stability> figures[2]{};
    StandardHint hints[2]{};
};

// The record of a calibration that OK wrote: its points, figures and
// hints, the device's calibration as found, the echoes as left, and for pH
// the slope in per cent and the quality band. Identity, serial number and
// firmware are the caller's.
CalibrationRecord MakeCalibrationRecord(const std::string& time, const CalibrationState& calibration,
                                        const PointJudgements& judgements, const DeviceCalibration& found,
                                        const CalibrationResult& result, const CalibrationEchoes& echoes);
