#include "ui/calibration_dialog.h"

#include "framework/check_box.h"
#include "framework/progress_bar.h"
#include "framework/push_button.h"
#include "link/transmitter_commands.h"
#include "resources/resource_ids.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"

namespace {

constexpr const char* CommunicationError = "Communication error";
constexpr const char* PointsError = "Calibration points error.";
constexpr const char* IncompleteWrite = "The calibration was not completely written to the transmitter.";
constexpr const char* Caption = "Calibration";
constexpr const char* RefusedNormal = "Error";

}  // namespace

CalibrationDialog::CalibrationDialog(WindowObject* parentObject, TransmitterLink& transmitterLink,
                                     CalibrationTargets& calibrationTargets)
    : ShadedDialog(parentObject, CalibrationDialogTemplate), link(transmitterLink), targets(calibrationTargets) {
    probeNameField = new FloatStatic(this, CalibrationProbeNameItem, 2);
    liveVoltageField = new FloatStatic(this, CalibrationLiveVoltageItem, 3);
    singlePointCheck = new CheckBox(this, CalibrationSinglePointItem);
    normal1Edit = new FloatEdit(this, CalibrationNormal1Item, 2);
    value1Field = new FloatStatic(this, CalibrationValue1Item, 2);
    voltage1Field = new FloatStatic(this, CalibrationVoltage1Item, 3);
    point1Button = new PushButton(this, CalibrationPoint1Item);
    normal2Edit = new FloatEdit(this, CalibrationNormal2Item, 2);
    value2Field = new FloatStatic(this, CalibrationValue2Item, 2);
    voltage2Field = new FloatStatic(this, CalibrationVoltage2Item, 3);
    point2Button = new PushButton(this, CalibrationPoint2Item);
    progressBar = new ProgressBar(this, CalibrationProgressItem);
}

CalibrationDialog::~CalibrationDialog() {
    if (samplingTimer != 0) KillTimer(handle, SamplingTimerId);
}

void CalibrationDialog::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_TIMER) {
        OnSampleTick(rec);
        return;
    }
    ShadedDialog::HandleMessage(rec);
}

void CalibrationDialog::OnChildNotify(MessageRecord& rec, int childId) {
    switch (childId) {
    case CalibrationSinglePointItem: ApplyPointMode(); return;
    case CalibrationPoint1Item: StartRow(1); return;
    case CalibrationPoint2Item: StartRow(2); return;
    default: ShadedDialog::OnChildNotify(rec, childId);
    }
}

void CalibrationDialog::OnCreated() {
    ShadedDialog::OnCreated();
    std::uint8_t type = 0;
    if (!GetProbeType(link, type)) {
        probeNameField->SetText(CommunicationError);
        singlePointCheck->Disable();
        point1Button->Disable();
        point2Button->Disable();
        return;
    }
    calibration.SetProbeType(type);
    probeNameField->SetProbeName(type);
    float voltage = 0.0f;
    if (GetVoltage(link, voltage)) liveVoltageField->SetReal(voltage);
    if (type == ProbeRedox) {
        // A Redox probe is always calibrated in one point.
        singlePointCheck->SetChecked();
        singlePointCheck->Disable();
        ApplyPointMode();
    }
    progressBar->SetRange(0, CalibrationState::SamplesPerPoint);
    samplingTimer = SetTimer(handle, SamplingTimerId, SamplingPeriodMs, nullptr);
}

void CalibrationDialog::OnOk() {
    if (calibration.ActivePoint() != 0) return;
    calibration.SetSinglePoint(singlePointCheck->GetCheckState() != 0);
    if (!calibration.PointsValid()) {
        MessageBoxA(handle, PointsError, Caption, MB_ICONERROR | MB_OK);
        return;
    }
    const CalibrationResult result = calibration.ComputeCalibration();
    SYSTEMTIME today{};
    GetLocalTime(&today);
    const CalibrationEchoes echoes =
        WriteCalibration(link, result, CalibrationDate(today.wYear, today.wMonth, today.wDay));
    if (echoes.offsetWritten) targets.offsetEdit.SetReal(echoes.offset);
    if (echoes.slopeWritten) targets.slopeEdit.SetReal(echoes.slope);
    if (echoes.dateWritten) targets.calibrationField.SetDate(echoes.date);
    if (!echoes.offsetWritten || !echoes.slopeWritten || !echoes.dateWritten) {
        // OK tries again; Escape leaves with the calibration half written.
        MessageBoxA(handle, IncompleteWrite, Caption, MB_ICONERROR | MB_OK);
        return;
    }
    // The warning follows only a calibration that is on the device.
    targets.outOfRange = result.outOfRange;
    ShadedDialog::OnOk();
}

void CalibrationDialog::OnSampleTick(MessageRecord&) {
    float voltage = 0.0f;
    if (!GetVoltage(link, voltage)) return;
    liveVoltageField->SetReal(voltage);
    if (calibration.ActivePoint() == 0) return;
    const std::optional<CompletedPoint> completed = calibration.AddSample(voltage);
    progressBar->Step();
    if (!completed.has_value()) return;
    if (completed->index == 1) {
        voltage1Field->SetReal(completed->voltage);
        point1Button->Enable();
    } else {
        voltage2Field->SetReal(completed->voltage);
        if (singlePointCheck->GetCheckState() == 0) point2Button->Enable();
    }
    progressBar->SetPosition(0);
}

void CalibrationDialog::ApplyPointMode() {
    const bool single = singlePointCheck->GetCheckState() != 0;
    WindowObject* const row2[] = {normal2Edit, value2Field, voltage2Field, point2Button};
    for (WindowObject* control : row2) {
        if (single) {
            control->Disable();
        } else {
            control->Enable();
        }
    }
    calibration.SetSinglePoint(single);
}

void CalibrationDialog::StartRow(std::int32_t index) {
    if (calibration.ActivePoint() != 0) return;
    FloatEdit& normalEdit = index == 1 ? *normal1Edit : *normal2Edit;
    FloatStatic& valueField = index == 1 ? *value1Field : *value2Field;
    PushButton& button = index == 1 ? *point1Button : *point2Button;
    float normal = 0.0f;
    const bool valid = normalEdit.ReadReal(normal);
    switch (calibration.StartPoint(index, normal, valid)) {
    case StartOutcome::Started:
        valueField.SetReal(normal);
        // The focus leaves the button before it is disabled for the sampling.
        SetFocus(GetDlgItem(handle, IDOK));
        button.Disable();
        return;
    case StartOutcome::Refused:
        valueField.SetText(RefusedNormal);
        return;
    case StartOutcome::Ignored:
        return;
    }
}
