#include "ui/main_window.h"

#include "framework/application.h"
#include "framework/check_box.h"
#include "framework/combo_box.h"
#include "framework/dpi_change.h"
#include "framework/dpi_scale.h"
#include "framework/group_box.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "framework/status_bar.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "resources/resource_ids.h"
#include "ui/calibration_dialog.h"
#include "core/assistant_limits.h"
#include "core/calibration.h"
#include "core/configuration_values.h"
#include "core/damping_hold.h"
#include "core/live_values.h"
#include "core/transmitter_connection.h"
#include "core/value_text.h"
#include "core/unconfirmed_write.h"
#include "ui/communication_trace.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/light_grey.h"
#include "ui/main_window_ids.h"
#include "ui/port_combo_box.h"
#include "ui/probe_dialog.h"
#include "ui/shown_text.h"
#include "ui/trend_chart.h"
#include "ui/trend_window.h"
#include "ui/wide_text.h"
#include "history/history_location.h"
#include "ui/transmitter_finder.h"

#include <windows.h>
#include <dbt.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int DampingSteps = 30;
constexpr const char* WriteCaption = "Write";
constexpr int PortNameBuffer = 8;  // seven characters and the terminator
// The status bar's parts end here in the 96-DPI design: the state, the
// live values' age, the errors; the history's part takes the rest.
constexpr int StateRightEdge = 282;
constexpr int LiveRightEdge = 483;
constexpr int ErrorsRightEdge = 572;

// A control made with new on a parent belongs to the parent: it joins the
// parent's child ring and ends with it (~WindowObject disposes the children),
// so none of the controls below is deleted here (docs/architecture.md).
void Label(WindowObject* parent, const char* text, int left, int top, int cx, int cy) {
    new StaticText(parent, text, left, top, cx, cy, 0, 0);
}

// A batch of reads shows each value while the next request's answer is on
// the line (TransmitterLink::Defer); whatever is left shows when the batch
// ends, however it ends.
class ShownByTheEnd {
public:
    explicit ShownByTheEnd(TransmitterLink& batchLink) : link(batchLink) {}
    ~ShownByTheEnd() { link.RunDeferred(); }
    ShownByTheEnd(const ShownByTheEnd&) = delete;
    ShownByTheEnd& operator=(const ShownByTheEnd&) = delete;

private:
    TransmitterLink& link;
};

}  // namespace

MainWindow::MainWindow(WindowObject* parentObject, const char* text)
    : Window(parentObject, text),
      voltageTrend(assistant::MainTrendSeconds, assistant::TrendMinimumSpanMillivolts),
      valueTrend(assistant::MainTrendSeconds, assistant::TrendMinimumSpanValue) {
    SetStyle(MainStyle);
    SetSize(MainWidth, MainHeight);

    Label(this, "Port", 435, 14, 30, 18);
    portList = new PortComboBox(this, 475, 10, 85, 160, PortListId);
    Label(this, "Converter", 10, 12, 100, 18);
    converterField = new FloatStatic(this, "", 120, 10, 140, 20, ConverterFieldId, 2);
    Label(this, "Firmware", 10, 37, 100, 18);
    firmwareField = new FloatStatic(this, "", 120, 35, 140, 20, FirmwareFieldId, 2);
    Label(this, "Serial number", 10, 62, 100, 18);
    serialField = new FloatStatic(this, "", 120, 60, 140, 20, SerialFieldId, 2);
    Label(this, "Output", 10, 87, 100, 18);
    outputField = new FloatStatic(this, "", 120, 85, 140, 20, OutputFieldId, 2);
    Label(this, "Probe", 10, 112, 100, 18);
    probeField = new FloatStatic(this, "", 120, 110, 140, 20, ProbeFieldId, 2);
    new PushButton(this, "...", 270, 109, 32, 22, ProbeButtonId);
    Label(this, "Calibration", 10, 137, 100, 18);
    calibrationField = new FloatStatic(this, "", 120, 135, 140, 20, CalibrationFieldId, 2);
    new PushButton(this, "...", 270, 134, 32, 22, CalibrationButtonId);

    new GroupBox(this, "Input", 10, 165, 250, 210, 0);
    Label(this, "Damping", 20, 194, 70, 18);
    dampingList = new ComboBox(this, 95, 190, 85, 200, DampingListId, 0, false);
    Label(this, "Offset", 20, 224, 70, 18);
    offsetEdit = new FloatEdit(this, "", 95, 220, 85, 24, OffsetEditId, OffsetDecimals);
    new PushButton(this, "Write", 190, 220, 60, 24, WriteOffsetId);
    Label(this, "Slope", 20, 254, 70, 18);
    slopeEdit = new FloatEdit(this, "", 95, 250, 85, 24, SlopeEditId, SlopeDecimals);
    new PushButton(this, "Write", 190, 250, 60, 24, WriteSlopeId);
    Label(this, "Depth", 20, 284, 70, 18);
    depthEdit = new FloatEdit(this, "", 95, 280, 85, 24, DepthEditId, DepthDecimals);
    new PushButton(this, "Write", 190, 280, 60, 24, WriteDepthId);
    Label(this, "Min", 20, 314, 70, 18);
    minEdit = new FloatEdit(this, "", 95, 310, 85, 24, MinEditId, LimitDecimals);
    new PushButton(this, "Write", 190, 310, 60, 24, WriteMinId);
    Label(this, "Max", 20, 344, 70, 18);
    maxEdit = new FloatEdit(this, "", 95, 340, 85, 24, MaxEditId, LimitDecimals);
    new PushButton(this, "Write", 190, 340, 60, 24, WriteMaxId);

    new GroupBox(this, "Internal values", 270, 165, 290, 210, 0);
    Label(this, "Voltage [mV]", 280, 192, 90, 18);
    voltageField = new FloatStatic(this, "", 470, 190, 80, 20, VoltageFieldId, VoltageDecimals);
    Label(this, "Value", 280, 217, 90, 18);
    valueField = new FloatStatic(this, "", 470, 215, 80, 20, ValueFieldId, ValueDecimals);
    Label(this, "Ratio [%]", 280, 242, 90, 18);
    ratioField = new FloatStatic(this, "", 470, 240, 80, 20, RatioFieldId, RatioDecimals);
    readCheck = new CheckBox(this, "Read", 280, 347, 90, 20, ReadCheckId);
    // Made last, so that the other buttons keep their numbers in creation order.
    certificateButton = new PushButton(this, "Certificate...", 310, 134, 90, 22, CertificateButtonId);
    statusBar = new StatusBar(this, StatusBarId);

    link = std::make_unique<TransmitterLink>();
    trace = std::make_unique<CommunicationTrace>();
    EnableKeyboardHandling();
}

MainWindow::~MainWindow() {
    if (pollTimer != 0) KillTimer(handle, PollTimerId);
    KillTimer(handle, StatusTimerId);
    // The window and its controls go first, then the port closes.
    DestroyNativeWindow();
    link.reset();
}

void MainWindow::HandleMessage(MessageRecord& rec) {
    // A registered number, not a constant: no case of the switch.
    if (rec.message == MenuStateQueryMessage()) {
        rec.result = MenuItemState(static_cast<UINT>(rec.wParam));
        return;
    }
    if (rec.message == FieldColourQueryMessage()) {
        rec.result = FieldTextColour(static_cast<int>(rec.wParam));
        return;
    }
    switch (rec.message) {
    case WM_TIMER:
        if (rec.wParam == StatusTimerId) {
            OnStatusTick();
        } else if (!calibrating && !searching) {
            Poll();
        }
        return;
    case CommunicationTrace::WriteFailedMessage:
        trace->OnWriteFailed(handle, *link);
        return;
    case HistoryProblemMessage:
        historyProblemPosted = false;
        if (const std::optional<std::string> message = history.TakeMessage()) {
            WideMessageBox(handle, *message, HistoryCaption, MB_ICONWARNING | MB_OK);
        }
        return;
    case HistoryUploadMessage:
        ShowUploadStatus();
        return;
    case TakeUpMessage:
        TryTakeUp();
        return;
    case WM_ENABLE:
        // A dialog or message box of the tool has closed.
        if (rec.wParam != FALSE && takeUpPending) PostMessageA(handle, TakeUpMessage, 0, 0);
        Window::HandleMessage(rec);
        return;
    case WM_CTLCOLORSTATIC:
        OnCtlColorStatic(rec);
        return;
    case WM_CTLCOLOREDIT:
        OnCtlColorEdit(rec);
        return;
    case WM_CTLCOLORBTN:
        AnswerLightGrey(rec);
        return;
    case WM_DPICHANGED:
        OnDpiChanged(rec);
        return;
    case WM_DEVICECHANGE:
        // A serial converter plugged in or out.
        if (rec.wParam == DBT_DEVNODES_CHANGED || rec.wParam == DBT_DEVICEARRIVAL ||
            rec.wParam == DBT_DEVICEREMOVECOMPLETE) {
            RefreshPorts();
        }
        rec.result = TRUE;
        return;
    case WM_INITMENUPOPUP:
        UpdateMenu();
        Window::HandleMessage(rec);
        return;
    default:
        Window::HandleMessage(rec);
    }
}

void MainWindow::OnChildNotify(MessageRecord& rec, int childId) {
    const int code = HighWord(rec.wParam);
    switch (childId) {
    case PortListId:
        if (code == CBN_SELCHANGE) Connect();
        if (code == CBN_DROPDOWN) RefreshPorts();
        return;
    case ProbeButtonId: OpenProbeDialog(); return;
    case CalibrationButtonId: OpenCalibrationDialog(); return;
    case CertificateButtonId: MakeCertificate(); return;
    case DampingListId:
        if (code == CBN_SELCHANGE) DampingChanged();
        return;
    case WriteOffsetId: WriteValue(*offsetEdit, SetOffset, "Offset", WritableValue::Offset); return;
    case WriteSlopeId: WriteValue(*slopeEdit, SetSlope, "Slope", WritableValue::Slope); return;
    case WriteDepthId: WriteValue(*depthEdit, SetDepth, "Depth", WritableValue::Depth); return;
    case WriteMinId: WriteValue(*minEdit, SetMin, "Min", WritableValue::Min); return;
    case WriteMaxId: WriteValue(*maxEdit, SetMax, "Max", WritableValue::Max); return;
    case ReadCheckId: ReadToggled(); return;
    default: Window::OnChildNotify(rec, childId);
    }
}

void MainWindow::FillClassInfo(WNDCLASSA& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ProgramIcon));
    classInfo.hbrBackground = LightGreyBrush();
    classInfo.lpszMenuName = MAKEINTRESOURCEA(MainMenu);
}

void MainWindow::OnCreated() {
    Window::OnCreated();
    for (int step = 0; step <= DampingSteps; ++step) dampingList->InsertString(std::to_string(step).c_str(), -1);
    LayOut(WindowDpi(handle));
    UpdateMenu();
    ShowStatus();
    SetTimer(handle, StatusTimerId, StatusPeriodMs, nullptr);
    OpenHistory();
}

void MainWindow::OnDpiChanged(MessageRecord& rec) {
    const std::optional<DpiChange> change = ReadDpiChange(rec);
    if (!change) return;
    MoveToSuggested(handle, *change);
    LayOutControls(change->dpi);
    statusBar->FitToParent();
}

void MainWindow::LayOut(int dpi) {
    LayOutControls(dpi);
    FitToBars();
}

void MainWindow::LayOutControls(int dpi) {
    layout.Apply(*this, dpi);
    statusBar->SetParts({layout.Scale(StateRightEdge), layout.Scale(LiveRightEdge), layout.Scale(ErrorsRightEdge), -1});
}

SIZE MainWindow::DesignClient(std::uint32_t style, std::uint32_t exStyle) {
    const RECT frame = WindowRectForDpi(RECT{0, 0, 0, 0}, style, false, exStyle, DesignDpi);
    return SIZE{MainWidth - (frame.right - frame.left), MainHeight - (frame.bottom - frame.top)};
}

void MainWindow::Connect() {
    connected = false;
    UpdateMenu();
    char name[PortNameBuffer]{};
    portList->GetSelectedString(name, PortNameBuffer - 1);
    status.phase = LinkPhase::Connecting;
    status.port = name;
    status.counting = true;
    status.swapNoticed = false;
    link->ResetCounts();
    answersSeen = 0;
    // What an earlier device confirmed is no value of this one.
    confirmedReals.clear();
    confirmedDamping.reset();
    confirmedProbeType.reset();
    confirmedDate.reset();
    historySerial.reset();
    failedPolls = 0;
    // "Connecting to …" is painted while the identity's answer is on the
    // line: the connect holds the thread until it ends.
    ShowStatus();
    link->Defer([this] { statusBar->ShowTexts(); });
    const Connection connection = ConnectTransmitter(*link, name);
    if (connection.outcome == ConnectOutcome::Connected) {
        {
            const ShownByTheEnd shown(*link);
            link->Defer([this, text = connection.identity] { ShowText(*converterField, text.c_str()); });
            recordStart = CalibrationRecord{};
            recordStart.identity = connection.identity;
            connected = true;
            status.phase = LinkPhase::Connected;
            status.identity = connection.identity;
            UpdateMenu();
            if (status.reading) StartPolling();
            ReadAll();
        }
        AfterExchanges();
        return;
    }
    if (connection.outcome == ConnectOutcome::Incompatible) {
        MessageBoxA(handle, IncompatibleText, connection.identity.c_str(), MB_ICONERROR | MB_OK);
    }
    // Nothing was sent where the port did not open.
    link->RunDeferred();
    ClearIdentityFields();
    status.phase = LinkPhase::NotConnected;
    AfterExchanges();
}

void MainWindow::ClearIdentityFields() {
    converterField->ClearText();
    firmwareField->ClearText();
    serialField->ClearText();
}

void MainWindow::FindTransmitter() {
    if (searching || calibrating) return;
    searching = true;
    // The port in use is tried like any other.
    link->Close();
    connected = false;
    status.phase = LinkPhase::NotConnected;
    UpdateMenu();
    ShowStatusNow();
    portList->Refresh();
    SearchInterruption interruption;
    const SearchResult result = RunTransmitterSearch(handle, trace->Sink(), portList->Names(), interruption);
    searching = false;
    const std::string found = result.Found();
    if (!found.empty() && portList->SelectName(found)) {
        Connect();
    } else {
        portList->SetSelectedIndex(-1);
        ClearIdentityFields();
        AfterExchanges();
    }
    if (!interruption.close && !interruption.quit && SearchNeedsReport(result)) {
        const UINT icon = found.empty() ? MB_ICONWARNING : MB_ICONINFORMATION;
        MessageBoxA(handle, SearchReport(result).c_str(), "Find transmitter", icon | MB_OK);
    }
    interruption.Resume(handle);
}

void MainWindow::ReadAll() {
    const ShownByTheEnd shown(*link);
    MarkRead(ConverterFieldId, true);
    DeviceConfiguration device;
    const std::vector<ValueReadFailure> failed =
        ReadValues(*link, ConnectReads, device, [this, &device](ConfigurationValue value, bool answered) {
            if (answered) ShowReadValue(value, device);
            MarkRead(FieldOf(value), answered);
        });
    recordStart.firmware = device.firmware;
    recordStart.serialNumber = device.serialNumber;
    status.serialNumber = device.serialNumber;
    device.identity = recordStart.identity;
    const VisitEvent visit = VisitOf(EventPlaceNow(status.port), device, failed);
    historySerial = visit.serialNumber;
    Poll();
    KeepVisit(visit);
}

int MainWindow::FieldOf(ConfigurationValue value) const {
    switch (value) {
    case ConfigurationValue::Identity: return ConverterFieldId;
    case ConfigurationValue::Firmware: return FirmwareFieldId;
    case ConfigurationValue::SerialNumber: return SerialFieldId;
    case ConfigurationValue::OutputType: return OutputFieldId;
    case ConfigurationValue::ProbeType: return ProbeFieldId;
    case ConfigurationValue::CalibrationDate: return CalibrationFieldId;
    case ConfigurationValue::Damping: return DampingListId;
    case ConfigurationValue::Offset: return OffsetEditId;
    case ConfigurationValue::Slope: return SlopeEditId;
    case ConfigurationValue::Depth: return DepthEditId;
    case ConfigurationValue::Min: return MinEditId;
    case ConfigurationValue::Max: return MaxEditId;
    }
    return 0;
}

void MainWindow::ShowReadValue(ConfigurationValue value, const DeviceConfiguration& device) {
    const auto showReal = [this](FloatEdit* edit, float real) {
        link->Defer([edit, real] { edit->SetReal(real); });
        confirmedReals[edit->GetId()] = real;
    };
    switch (value) {
    case ConfigurationValue::Identity: return;
    case ConfigurationValue::Firmware:
        link->Defer([this, version = device.firmware] { firmwareField->SetVersion(version); });
        return;
    case ConfigurationValue::SerialNumber:
        link->Defer([this, serial = device.serialNumber] { serialField->SetInteger(serial); });
        return;
    case ConfigurationValue::OutputType:
        link->Defer([this, output = device.outputType] { outputField->SetOutputName(output); });
        return;
    case ConfigurationValue::ProbeType:
        link->Defer([this, probe = device.probeType] { probeField->SetProbeName(probe); });
        confirmedProbeType = device.probeType;
        return;
    case ConfigurationValue::CalibrationDate:
        link->Defer([this, date = device.calibrationDate] { calibrationField->SetDate(date); });
        confirmedDate = device.calibrationDate;
        return;
    case ConfigurationValue::Damping:
        link->Defer([this, damping = device.damping] { dampingList->SetSelectedIndex(damping); });
        confirmedDamping = device.damping;
        return;
    case ConfigurationValue::Offset: showReal(offsetEdit, device.offset); return;
    case ConfigurationValue::Slope: showReal(slopeEdit, device.slope); return;
    case ConfigurationValue::Depth: showReal(depthEdit, device.depth); return;
    case ConfigurationValue::Min: showReal(minEdit, device.min); return;
    case ConfigurationValue::Max: showReal(maxEdit, device.max); return;
    }
}

void MainWindow::Poll() {
    // A closed port sends nothing: the status bar's tick tells the ages.
    if (!link->IsOpen()) {
        status.liveFailing = true;
        return;
    }
    if (PollValues() == PollEnd::AnotherTransmitter) {
        ConnectAnother();
        return;
    }
    AfterExchanges();
}

MainWindow::PollEnd MainWindow::PollValues() {
    const ShownByTheEnd shown(*link);
    float voltage = 0.0f;
    if (!GetVoltage(*link, voltage)) {
        ++failedPolls;
        status.liveFailing = true;
        // Value and ratio follow the voltage's reading: none was taken.
        for (const int field : {VoltageFieldId, ValueFieldId, RatioFieldId}) MarkRead(field, false);
        return PollEnd::Done;
    }
    if (failedPolls >= SilentPolls) {
        // After a silence another transmitter may answer: its values are no
        // reading of the one connected.
        std::int32_t serial = 0;
        if (!SerialNumber(*link, serial)) return PollEnd::Done;
        if (serial != status.serialNumber) return PollEnd::AnotherTransmitter;
    }
    failedPolls = 0;
    MarkRead(VoltageFieldId, true);
    const double now = TrendClockSeconds();
    status.liveAnswered = true;
    status.liveFailing = false;
    status.lastLiveAnswerAt = now;
    link->Defer([this, voltage] { voltageField->SetReal(voltage); });
    voltageTrend.Add(now, static_cast<double>(voltage), false);
    float value = 0.0f;
    const bool valueRead = GetValue(*link, value);
    MarkRead(ValueFieldId, valueRead);
    if (valueRead) {
        link->Defer([this, value] { valueField->SetReal(value); });
        valueTrend.Add(now, static_cast<double>(value), false);
    }
    float ratio = 0.0f;
    const bool ratioRead = GetRatio(*link, ratio);
    MarkRead(RatioFieldId, ratioRead);
    const float percent = RatioPercent(ratio);
    if (ratioRead) ratioField->SetReal(percent);
    if (trendWindow != nullptr) trendWindow->Redraw();
    RecordPoll(voltage, valueRead ? std::optional<float>(value) : std::nullopt,
               ratioRead ? std::optional<float>(percent) : std::nullopt);
    return PollEnd::Done;
}

void MainWindow::DampingChanged() {
    const std::uint32_t failedBefore = link->Counts().failed;
    auto damping = static_cast<std::uint8_t>(dampingList->GetSelectedIndex() & 0xFF);
    DeviceConfiguration wanted;
    wanted.damping = damping;
    if (SetDamping(*link, damping)) {
        DeviceConfiguration echoed;
        echoed.damping = damping;
        KeepWrite({WritableValue::Damping, &wanted, {}, true, &echoed, {}}, WriteSource::DampingList);
        ConfirmDamping(damping);
        AfterExchanges();
        return;
    }
    KeepWrite({WritableValue::Damping, &wanted, {}, false, nullptr, FailureSince(failedBefore)},
              WriteSource::DampingList);
    AfterExchanges();
    ReportUnconfirmedDamping(failedBefore);
}

void MainWindow::WriteValue(FloatEdit& edit, SetOperation set, const char* name, WritableValue written) {
    float value = 0.0f;
    // A typed text that is no number writes nothing; an empty field writes 0.0.
    if (!edit.GetRealToWrite(value)) return;
    const DeviceConfiguration wanted = WithReal(written, value);
    const std::uint32_t failedBefore = link->Counts().failed;
    if (set(*link, value)) {
        const DeviceConfiguration echoed = WithReal(written, value);
        KeepWrite({written, &wanted, {}, true, &echoed, {}}, WriteSource::WriteButton);
        ConfirmReal(edit, value);
        AfterExchanges();
        return;
    }
    KeepWrite({written, &wanted, {}, false, nullptr, FailureSince(failedBefore)}, WriteSource::WriteButton);
    AfterExchanges();
    // The field goes back to what the device holds, as far as the tool knows.
    const auto confirmed = confirmedReals.find(edit.GetId());
    if (confirmed != confirmedReals.end()) {
        edit.SetReal(confirmed->second);
    } else {
        edit.ClearText();
    }
    char shown[32]{};
    edit.GetText(shown, sizeof shown);
    MessageBoxA(handle, UnconfirmedWriteText(name, FailureSince(failedBefore), shown).c_str(), WriteCaption,
                MB_ICONERROR | MB_OK);
}

void MainWindow::ConfirmReal(FloatEdit& edit, float value) {
    edit.SetReal(value);
    confirmedReals[edit.GetId()] = value;
    MarkRead(edit.GetId(), true);
}

void MainWindow::ConfirmDamping(std::uint8_t damping) {
    dampingList->SetSelectedIndex(damping);
    confirmedDamping = damping;
    MarkRead(DampingListId, true);
}

void MainWindow::ReportUnconfirmedDamping(std::uint32_t failedBefore) {
    dampingList->SetSelectedIndex(confirmedDamping.has_value() ? *confirmedDamping : -1);
    const std::string shown = confirmedDamping.has_value() ? std::to_string(*confirmedDamping) : std::string();
    MessageBoxA(handle, UnconfirmedWriteText("Damping", FailureSince(failedBefore), shown).c_str(), WriteCaption,
                MB_ICONERROR | MB_OK);
}

WriteFailure MainWindow::FailureSince(std::uint32_t failedBefore) const {
    if (link->Counts().failed != failedBefore) return WriteFailureOf(link->Counts().lastFailure);
    // Nothing went out.
    return link->PortLost() ? WriteFailure::PortLost : WriteFailure::NotConnected;
}

void MainWindow::ReadToggled() {
    const bool on = readCheck->GetCheckState() != 0;
    if (on == status.reading) return;
    status.reading = on;
    if (!on) {
        StopPolling();
        ShowStatus();
        return;
    }
    status.readingSince = TrendClockSeconds();
    status.liveAnswered = false;
    status.liveFailing = false;
    // A lost port is polled again once it is taken up.
    if (status.phase != LinkPhase::Removed) StartPolling();
    Poll();
}

void MainWindow::StartPolling() {
    if (pollTimer == 0) pollTimer = SetTimer(handle, PollTimerId, PollPeriodMs, nullptr);
}

void MainWindow::StopPolling() {
    if (pollTimer == 0) return;
    KillTimer(handle, PollTimerId);
    pollTimer = 0;
}

void MainWindow::OpenProbeDialog() {
    theApplication->RunModalDialog(new ProbeDialog(this, *link, *this));
    AfterExchanges();
}


void MainWindow::OpenCalibrationDialog() {
    bool outOfRange = false;
    // Built before the device is touched, so that nothing is left to restore if building fails.
    auto* const dialog = new CalibrationDialog(this, *link, *this, outOfRange);
    calibrating = true;
    const std::uint32_t failedBeforeHold = link->Counts().failed;
    const DampingHold hold = HoldDampingAtZero(*link);
    if (hold.read && hold.saved != 0) KeepDampingHold(hold, failedBeforeHold);
    // The list keeps showing the damping that the dialog's end restores.
    if (hold.read) confirmedDamping = hold.zeroed ? 0 : hold.saved;
    theApplication->RunModalDialog(dialog);
    const std::uint32_t failedBefore = link->Counts().failed;
    std::uint8_t echo = 0;
    const bool restored = RestoreDamping(*link, hold, echo);
    if (hold.saved != 0) KeepDampingRestore(hold, restored, echo, failedBefore);
    if (restored && hold.saved != 0) ConfirmDamping(echo);
    calibrating = false;
    AfterExchanges();
    if (!restored) ReportUnconfirmedDamping(failedBefore);
    if (outOfRange) {
        MessageBoxA(handle, OutOfRangeText, "Calibration", MB_ICONWARNING | MB_OK);
    }
}

void MainWindow::ShowProbeType(std::uint8_t type) {
    probeField->SetProbeName(type);
    confirmedProbeType = type;
    MarkRead(ProbeFieldId, true);
}

void MainWindow::ShowCalibrationDate(std::uint32_t date) {
    calibrationField->SetDate(date);
    confirmedDate = date;
    MarkRead(CalibrationFieldId, true);
}

void MainWindow::ShowOffset(float offset) {
    ConfirmReal(*offsetEdit, offset);
}

void MainWindow::ShowSlope(float slope) {
    ConfirmReal(*slopeEdit, slope);
}

void MainWindow::ShowMin(float min) {
    ConfirmReal(*minEdit, min);
}

void MainWindow::ShowMax(float max) {
    ConfirmReal(*maxEdit, max);
}

void MainWindow::KeepCalibrationRecord(CalibrationRecord record) {
    record.identity = recordStart.identity;
    record.serialNumber = recordStart.serialNumber;
    record.firmware = recordStart.firmware;
    history.Add(CalibrationEvent{EventPlaceNow(status.port), record});
    calibrationRecords.push_back(std::move(record));
    // The records' and the certificate's items are enabled from now on.
    UpdateMenu();
    HistoryKept();
}
