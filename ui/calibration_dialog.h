#pragma once

#include "ui/core/calibration.h"
#include "ui/shaded_dialog.h"

#include <windows.h>

#include <cstdint>

class CheckBox;
class FloatEdit;
class FloatStatic;
class ProgressBar;
class PushButton;
class TransmitterLink;

// The main window's fields that the calibration dialog updates with the
// device's echoes, and whether the written result lay outside the expected
// range. The main window fills it and keeps it while the dialog runs.
struct CalibrationTargets {
    FloatStatic& calibrationField;
    FloatEdit& offsetEdit;
    FloatEdit& slopeEdit;
    bool outOfRange;
};

// Calibrates the probe in one or two points: shows the probe type and the
// live voltage, averages the voltage for each point that the user starts
// with the standard's normal value, and on OK writes slope, offset and
// today's date. Built from template 4.
class CalibrationDialog : public ShadedDialog {
public:
    CalibrationDialog(WindowObject* parentObject, TransmitterLink& transmitterLink,
                      CalibrationTargets& calibrationTargets);
    // Stops the sampling timer.
    ~CalibrationDialog() override;

    // Called for every message: timer ticks sample the voltage.
    void HandleMessage(MessageRecord& rec) override;
    // Called when a control of the dialog notifies it.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called when the dialog initialises: reads the probe type and starts sampling.
    void OnCreated() override;
    // Called when OK or Enter is pressed: checks the points, computes and writes.
    void OnOk() override;
    // Called on each tick of the sampling timer.
    virtual void OnSampleTick(MessageRecord& rec);

    // Disables row 2 while "Single-point" is on, enables it while it is off.
    void ApplyPointMode();
    // Starts point 1 or 2 with the normal typed in its row.
    void StartRow(std::int32_t index);

    static constexpr UINT_PTR SamplingTimerId = 2;
    static constexpr UINT SamplingPeriodMs = 300;

    FloatStatic* probeNameField{};
    FloatStatic* liveVoltageField{};
    CheckBox* singlePointCheck{};
    FloatEdit* normal1Edit{};
    FloatStatic* value1Field{};
    FloatStatic* voltage1Field{};
    PushButton* point1Button{};
    FloatEdit* normal2Edit{};
    FloatStatic* value2Field{};
    FloatStatic* voltage2Field{};
    PushButton* point2Button{};
    ProgressBar* progressBar{};

private:
    TransmitterLink& link;
    CalibrationTargets& targets;
    CalibrationState calibration{};
    UINT_PTR samplingTimer{};
};
