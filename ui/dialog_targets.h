#pragma once

#include "core/calibration_record.h"
#include "history/history_recording.h"

#include <windows.h>

#include <cstdint>
#include <functional>

// What the probe and calibration dialogs change in the window that opens
// them, the main window: its fields show the device's echo of each write
// the device confirmed, it keeps the calibration records of the session,
// and it keeps every write and calibration in the service history.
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
    // Keeps a write of a dialog in the service history; called before the
    // echo is shown, so that the window still knows the value before it.
    virtual void KeepWrite(const WriteFacts& facts, const char* startedBy) = 0;
    // Keeps what `keep` hands to the two above as one action: its events
    // go to the history in one commit, done when this returns.
    virtual void KeepAction(const std::function<void()>& keep) = 0;
    // While the demonstration transmitter is the port: the Demo menu, for a
    // dialog to offer (the main window's menu is out of reach while a
    // dialog is open), its items checked as the demo stands; null otherwise.
    virtual HMENU DemoMenu() = 0;
    // Carries out a command of that menu (one the menu does not grey).
    virtual void RunDemoCommand(int command) = 0;

protected:
    ~DialogTargets() = default;
};
