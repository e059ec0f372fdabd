#pragma once

#include "core/calibration_record.h"

#include <cstdint>

// What the probe and calibration dialogs change in the window that opens
// them, the main window: its fields show the device's echo of each write
// the device confirmed, and it keeps the calibration records of the session.
class DialogTargets {
public:
    virtual void ShowProbeType(std::uint8_t type) = 0;
    virtual void ShowCalibrationDate(std::uint32_t date) = 0;
    virtual void ShowOffset(float offset) = 0;
    virtual void ShowSlope(float slope) = 0;
    virtual void ShowMin(float min) = 0;
    virtual void ShowMax(float max) = 0;
    // Keeps the record of a write of the calibration dialog, with the
    // connected device's identity, serial number and firmware put in.
    virtual void KeepCalibrationRecord(CalibrationRecord record) = 0;

protected:
    ~DialogTargets() = default;
};
