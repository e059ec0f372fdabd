#include "ui/calibration_dialog.h"

#include "framework/check_box.h"
#include "framework/dpi_scale.h"
#include "framework/progress_bar.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "link/transmitter_commands.h"
#include "resources/resource_ids.h"
#include "core/assistant_limits.h"
#include "core/calibration_quality.h"
#include "core/calibration_recording.h"
#include "core/calibration_verdict.h"
#include "ui/accessible_names.h"
#include "ui/dialog_targets.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "core/local_time.h"
#include "ui/trend_chart.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "ui/window_palette.h"

#include <utility>

namespace {

constexpr const char* PointsError = TrNoop("Calibration points error.");
constexpr const char* IncompleteWrite = TrNoop("The calibration was not completely written to the transmitter.");
constexpr const char* Caption = TrNoop("Calibration");
// TRANSLATORS: in a point's Value field, for a normal that is refused; as short as the English.
constexpr const char* RefusedNormal = TrNoop("Error");

}  // namespace

CalibrationDialog::CalibrationDialog(WindowObject* parentObject, TransmitterLink& transmitterLink,
                                     DialogTargets& dialogTargets, const PolicyInForce& policy, bool& outOfRange)
    : ShadedDialog(parentObject, CalibrationDialogTemplate),
      link(transmitterLink),
      targets(dialogTargets),
      policyInForce(policy),
      resultOutOfRange(outOfRange) {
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
    figures1Field = new StaticText(this, CalibrationFigures1Item, 0);
    hint1Field = new StaticText(this, CalibrationHint1Item, 0);
    figures2Field = new StaticText(this, CalibrationFigures2Item, 0);
    hint2Field = new StaticText(this, CalibrationHint2Item, 0);
    resultField = new StaticText(this, CalibrationResultItem, 0);
    qualityField = new StaticText(this, CalibrationQualityItem, 0);
    spacingField = new StaticText(this, CalibrationSpacingItem, 0);
    verdictField = new StaticText(this, CalibrationVerdictItem, 0);
    trend = new TrendChart(this, CalibrationTrendItem, assistant::CalibrationTrendSeconds,
                           assistant::TrendMinimumSpanMillivolts, "mV");
    // The probe is put into the next buffer while the dialog is open.
    if (targets.DemoMenu() != nullptr) demoButton = new PushButton(this, Tr("Demo"), 0, 0, 0, 0, CalibrationDemoItem);
    NameControls(*this, CalibrationDialogNames);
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
    // The dialog manager has scaled the template's items by now.
    if (rec.message == WM_DPICHANGED) PlaceTrend(LowWord(rec.wParam));
    // The palette has followed the system by now.
    if (rec.message == WM_SYSCOLORCHANGE || rec.message == WM_SETTINGCHANGE) ShowPalette();
}

void CalibrationDialog::OnChildNotify(MessageRecord& rec, int childId) {
    switch (childId) {
    case CalibrationSinglePointItem: ApplyPointMode(); return;
    case CalibrationPoint1Item: StartRow(1); return;
    case CalibrationPoint2Item: StartRow(2); return;
    case CalibrationDemoItem: ShowDemoMenu(); return;
    default: ShadedDialog::OnChildNotify(rec, childId);
    }
}

void CalibrationDialog::OnCreated() {
    RECT bounds = TrendBounds;
    MapDialogRect(handle, &bounds);
    trend->SetBounds(bounds);
    if (demoButton != nullptr) {
        RECT demo = DemoBounds;
        MapDialogRect(handle, &demo);
        demoButton->SetPlace(demo.left, demo.top, demo.right - demo.left, demo.bottom - demo.top);
    }
    ShadedDialog::OnCreated();
    PlaceTrend(WindowDpi(handle));
    ShowPalette();
    std::uint8_t type = 0;
    if (!GetProbeType(link, type)) {
        probeNameField->SetText(Tr(CommunicationError));
        singlePointCheck->Disable();
        point1Button->Disable();
        point2Button->Disable();
        return;
    }
    calibration.SetProbeType(type);
    probeNameField->SetProbeName(type);
    float voltage = 0.0f;
    if (GetVoltage(link, voltage)) {
        liveVoltageField->SetReal(voltage);
        trend->AddReading(voltage, false);
    }
    // The calibration the device holds: the record's "as found", and for pH
    // the voltage each standard gives.
    device = ReadDeviceCalibration(link);
    if (type == ProbeRedox) {
        // A Redox probe is always calibrated in one point.
        singlePointCheck->SetChecked();
        singlePointCheck->Disable();
        ApplyPointMode();
    }
    progressBar->SetRange(0, CalibrationState::SamplesPerPoint);
    samplingTimer = SetTimer(handle, SamplingTimerId, CalibrationSamplingPeriodMs, nullptr);
}

void CalibrationDialog::ShowPalette() {
    progressBar->SetBackground(ColourRef(CurrentPalette().surface));
}

void CalibrationDialog::PlaceTrend(int dpi) {
    RECT bounds = TrendBounds;
    MapDialogRect(handle, &bounds);
    MoveWindow(trend->handle, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, FALSE);
    const auto font = static_cast<WPARAM>(SendMessageW(handle, WM_GETFONT, 0, 0));
    SendMessageW(trend->handle, WM_SETFONT, font, FALSE);
    // Its margins grow with the dialog's font, as the dialog units do.
    trend->SetDpi(LayoutDpiAt(dpi));
    if (demoButton == nullptr) return;
    RECT demo = DemoBounds;
    MapDialogRect(handle, &demo);
    MoveWindow(demoButton->handle, demo.left, demo.top, demo.right - demo.left, demo.bottom - demo.top, TRUE);
    SendMessageW(demoButton->handle, WM_SETFONT, font, TRUE);
}

void CalibrationDialog::ShowDemoMenu() {
    const HMENU menu = targets.DemoMenu();
    if (menu == nullptr) return;
    RECT button{};
    GetWindowRect(demoButton->handle, &button);
    const UINT menuFlags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON;
    const BOOL chosen = TrackPopupMenu(menu, menuFlags, button.left, button.bottom, 0, handle, nullptr);
    if (chosen != 0) targets.RunDemoCommand(static_cast<int>(chosen));
}

void CalibrationDialog::OnOk() {
    if (calibration.ActivePoint() != 0) return;
    calibration.SetSinglePoint(singlePointCheck->GetCheckState() != 0);
    if (!calibration.PointsValid()) {
        WideMessageBox(handle, Tr(PointsError), Tr(Caption), MB_ICONERROR | MB_OK);
        return;
    }
    const CalibrationResult result = calibration.ComputeCalibration();
    // The plant's limits, from the policy read when the dialog opened: no request to the transmitter.
    const Verdict verdict = JudgeFigures(RulesOf(policyInForce.policy, calibration.ProbeType()),
                                         ResultFigures(calibration, judgements, result));
    if (!verdict.Passes() &&
        WideMessageBox(handle, FailingWriteQuestion(verdict), Tr(Caption), MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    SYSTEMTIME today{};
    GetLocalTime(&today);
    const std::uint32_t date = CalibrationDate(today.wYear, today.wMonth, today.wDay);
    const CalibrationEchoes echoes = WriteCalibration(link, result, date);
    // In the history before the main window shows the echoes.
    targets.KeepAction([&] {
        KeepWrites(result, date, echoes);
        KeepRecord(result, echoes);
    });
    if (echoes.offsetWritten) targets.ShowOffset(echoes.offset);
    if (echoes.slopeWritten) targets.ShowSlope(echoes.slope);
    if (echoes.dateWritten) targets.ShowCalibrationDate(echoes.date);
    if (!echoes.offsetWritten || !echoes.slopeWritten || !echoes.dateWritten) {
        // OK tries again; Escape leaves with the calibration half written.
        WideMessageBox(handle, Tr(IncompleteWrite), Tr(Caption), MB_ICONERROR | MB_OK);
        return;
    }
    // The warning follows only a calibration that is on the device.
    resultOutOfRange = result.outOfRange;
    ShadedDialog::OnOk();
}

void CalibrationDialog::OnSampleTick(MessageRecord&) {
    float voltage = 0.0f;
    if (!GetVoltage(link, voltage)) return;
    liveVoltageField->SetReal(voltage);
    const std::int32_t active = calibration.ActivePoint();
    trend->AddReading(voltage, active != 0);
    if (active == 0) return;
    series.Add(TrendClockSeconds(), voltage);
    const std::optional<CompletedPoint> completed = calibration.AddSample(voltage);
    progressBar->Step();
    ShowPointFigures(active, completed.has_value());
    if (!completed.has_value()) return;
    trend->Unmark();
    if (completed->index == 1) {
        voltage1Field->SetReal(completed->voltage);
        point1Button->Enable();
    } else {
        voltage2Field->SetReal(completed->voltage);
        if (singlePointCheck->GetCheckState() == 0) point2Button->Enable();
    }
    progressBar->SetPosition(0);
    ShowPreview();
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
    ShowPreview();
}

void CalibrationDialog::StartRow(std::int32_t index) {
    if (calibration.ActivePoint() != 0) return;
    FloatEdit& normalEdit = index == 1 ? *normal1Edit : *normal2Edit;
    FloatStatic& valueField = index == 1 ? *value1Field : *value2Field;
    PushButton& button = index == 1 ? *point1Button : *point2Button;
    float normal = 0.0f;
    const bool valid = normalEdit.ReadReal(normal);
    const StartOutcome outcome = calibration.StartPoint(index, normal, valid);
    if (outcome != StartOutcome::Ignored) {
        // The row's figures were those of its last point, which is taken again or refused.
        (index == 1 ? figures1Field : figures2Field)->ClearText();
        (index == 1 ? hint1Field : hint2Field)->ClearText();
        judgements.figures[index - 1].reset();
        judgements.hints[index - 1] = {};
        series.Clear();
        ShowPreview();
    }
    switch (outcome) {
    case StartOutcome::Started:
        valueField.SetReal(normal);
        // The focus leaves the button before it is disabled for the sampling.
        SetFocus(GetDlgItem(handle, IDOK));
        button.Disable();
        return;
    case StartOutcome::Refused:
        valueField.SetText(Tr(RefusedNormal));
        return;
    case StartOutcome::Ignored:
        return;
    }
}

void CalibrationDialog::ShowPointFigures(std::int32_t index, bool completed) {
    StaticText& figures = index == 1 ? *figures1Field : *figures2Field;
    const std::optional<Stability> stability = JudgeStability(series.Samples(), calibration.ProbeType());
    if (stability.has_value()) figures.SetText(StabilityText(*stability).c_str());
    if (!completed) return;
    judgements.figures[index - 1] = stability;
    if (calibration.ProbeType() != ProbePh) return;
    const CalibrationPoint& point = calibration.Point(index);
    StandardHint& hint = judgements.hints[index - 1];
    hint = CheckStandard(device, static_cast<double>(point.normal), static_cast<double>(point.voltage));
    (index == 1 ? hint1Field : hint2Field)->SetText(HintText(hint, static_cast<double>(point.normal)).c_str());
}

void CalibrationDialog::ShowPreview() {
    // The same check and computation that OK runs.
    if (calibration.ActivePoint() == 0 && calibration.PointsValid()) {
        const CalibrationResult result = calibration.ComputeCalibration();
        resultField->SetText(ResultText(result, calibration.ProbeType()).c_str());
        qualityField->SetText(QualityText(result, calibration.ProbeType()).c_str());
        const Verdict verdict = JudgeFigures(RulesOf(policyInForce.policy, calibration.ProbeType()),
                                             ResultFigures(calibration, judgements, result));
        verdictField->SetText(VerdictText(verdict, calibration.ProbeType()).c_str());
    } else {
        resultField->ClearText();
        qualityField->ClearText();
        verdictField->ClearText();
    }
    const CalibrationPoint& point1 = calibration.Point(1);
    const CalibrationPoint& point2 = calibration.Point(2);
    auto taken = [this](std::int32_t index) {
        return calibration.Point(index).done || calibration.ActivePoint() == index;
    };
    const bool tooClose = calibration.ProbeType() == ProbePh && !calibration.SinglePoint() && taken(1) && taken(2) &&
                          PointsTooClose(static_cast<double>(point1.normal), static_cast<double>(point2.normal));
    spacingField->SetText(tooClose ? Tr(PointsTooCloseText) : "");
}

void CalibrationDialog::KeepWrites(const CalibrationResult& result, std::uint32_t date,
                                   const CalibrationEchoes& echoes) {
    DeviceConfiguration wanted;
    wanted.offset = result.offset;
    wanted.slope = result.slope;
    wanted.calibrationDate = date;
    DeviceConfiguration echoed;
    echoed.offset = echoes.offset;
    echoed.slope = echoes.slope;
    echoed.calibrationDate = echoes.date;
    const struct {
        WritableValue value;
        bool written;
    } writes[] = {{WritableValue::Offset, echoes.offsetWritten},
                  {WritableValue::Slope, echoes.slopeWritten},
                  {WritableValue::CalibrationDate, echoes.dateWritten}};
    for (const auto& write : writes) {
        targets.KeepWrite({write.value, &wanted, {}, write.written, &echoed, {}}, WriteSource::Calibration);
    }
}

void CalibrationDialog::KeepRecord(const CalibrationResult& result, const CalibrationEchoes& echoes) {
    CalibrationRecord record = MakeCalibrationRecord(TimeText(LocalTimeNow()), calibration, judgements, device, result, echoes);
    // The verdicts, the limits and the policy's row go into the history with it.
    JudgeRecord(record, policyInForce);
    targets.KeepCalibrationRecord(std::move(record));
}
