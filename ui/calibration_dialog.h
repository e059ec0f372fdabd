#pragma once

#include "core/calibration.h"
#include "core/calibration_policy.h"
#include "core/calibration_recording.h"
#include "core/point_stability.h"
#include "core/standard_hint.h"
#include "ui/shaded_dialog.h"

#include <windows.h>

#include <cstdint>
#include <optional>

class CheckBox;
class DialogTargets;
class FloatEdit;
class FloatStatic;
class ProgressBar;
class PushButton;
class StaticText;
class TransmitterLink;
class TrendChart;

// Calibrates the probe in one or two points: shows the probe type and the
// live voltage, averages the voltage for each point that the user starts
// with the standard's normal value, and on OK writes slope, offset and
// today's date. `targets` shows each echo and keeps a record of each write
// of OK, judged by `policy` (the plant's rules in force); `outOfRange`
// tells whether the calibration that OK left on the device lies outside
// the expected range. Built from template 4.
//
// Under the table the assistant informs and never blocks: the trend of the
// voltage, each point's drift, noise and stability (live while it is
// sampled), a hint when a pH point's mean does not fit its standard, the
// result that OK would write with its quality, and a line when two pH
// points lie too close. Under them the result that OK would write is judged
// by the plant's limits of its probe type; OK writes a failing result only
// once the technician confirms it, told which limit it fails.
class CalibrationDialog : public ShadedDialog {
public:
    CalibrationDialog(WindowObject* parentObject, TransmitterLink& transmitterLink, DialogTargets& dialogTargets,
                      const PolicyInForce& policy, bool& outOfRange);
    // Stops the sampling timer.
    ~CalibrationDialog() override;

    // Called for every message: timer ticks sample the voltage; a move to a
    // monitor of another DPI places the trend again.
    void HandleMessage(MessageRecord& rec) override;
    // Called when a control of the dialog notifies it.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called when the dialog initialises: reads the probe type (and for pH
    // the device's calibration, for the hints) and starts sampling.
    void OnCreated() override;
    // Called when OK or Enter is pressed: checks the points, computes, asks
    // before a result that fails the plant's limits, and writes.
    void OnOk() override;
    // Called on each tick of the sampling timer.
    virtual void OnSampleTick(MessageRecord& rec);

    // Disables row 2 while "Single-point" is on, enables it while it is off.
    void ApplyPointMode();
    // Starts point 1 or 2 with the normal typed in its row.
    void StartRow(std::int32_t index);
    // Shows the figures of the point being sampled, or of the point just
    // completed with its hint.
    void ShowPointFigures(std::int32_t index, bool completed);
    // Shows what OK would write now, its quality, the spacing line and its verdict.
    void ShowPreview();
    // Places the trend and the Demo button (made in code) by their dialog
    // units, with the dialog's font and the trend's margins at the dialog's
    // layout DPI for `dpi`.
    void PlaceTrend(int dpi);
    // Gives the progress bar the palette's surface behind it.
    void ShowPalette();
    // Called when the Demo button is pressed: the Demo menu under it, and
    // the command chosen carried out by the main window.
    void ShowDemoMenu();
    // Hands each write of OK to the targets for the history, before its echo is shown.
    void KeepWrites(const CalibrationResult& result, std::uint32_t date, const CalibrationEchoes& echoes);
    // Hands the record of a write of OK, judged by the policy, to the targets.
    void KeepRecord(const CalibrationResult& result, const CalibrationEchoes& echoes);

    static constexpr UINT_PTR SamplingTimerId = 2;
    // Where the trend lies, in dialog units.
    static constexpr RECT TrendBounds{5, 242, 215, 314};
    // Where the Demo button lies, in dialog units: beside "Single-point".
    static constexpr RECT DemoBounds{165, 20, 215, 32};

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
    StaticText* figures1Field{};
    StaticText* hint1Field{};
    StaticText* figures2Field{};
    StaticText* hint2Field{};
    StaticText* resultField{};
    StaticText* qualityField{};
    StaticText* spacingField{};
    StaticText* verdictField{};
    TrendChart* trend{};
    // Only while the demonstration transmitter is the port.
    PushButton* demoButton{};

private:
    TransmitterLink& link;
    DialogTargets& targets;
    const PolicyInForce policyInForce;
    bool& resultOutOfRange;
    CalibrationState calibration{};
    UINT_PTR samplingTimer{};
    PointSeries series{};
    // Each completed point's figures and hint, for the record.
    PointJudgements judgements{};
    DeviceCalibration device{};
};
