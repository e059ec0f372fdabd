#include "ui/main_window.h"

#include "framework/application.h"
#include "framework/check_box.h"
#include "framework/combo_box.h"
#include "framework/dpi_change.h"
#include "framework/dpi_scale.h"
#include "framework/group_box.h"
#include "framework/push_button.h"
#include "framework/screen_fit.h"
#include "framework/static_text.h"
#include "framework/status_bar.h"
#include "framework/translated_texts.h"
#include "link/transmitter_link.h"
#include "resources/resource_ids.h"
#include "ui/accessible_names.h"
#include "ui/calibration_dialog.h"
#include "core/assistant_limits.h"
#include "core/calibration.h"
#include "core/configuration_values.h"
#include "core/damping_hold.h"
#include "core/value_text.h"
#include "core/unconfirmed_write.h"
#include "ui/communication_trace.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/window_palette.h"
#include "ui/main_window_ids.h"
#include "ui/port_combo_box.h"
#include "ui/probe_dialog.h"
#include "ui/trend_chart.h"
#include "ui/trend_window.h"
#include "ui/wide_text.h"
#include "ui/transmitter_finder.h"
#include "language/translation.h"
#include "ui/user_settings.h"
#include "ui/core/search_report.h"

#include <windows.h>
#include <dbt.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int DampingSteps = 30;
// The status bar's parts end here in the 96-DPI design: the state, the
// live values' age, the errors; the history's part takes the rest. Each
// holds its texts' short forms with a fifth to spare (Segoe UI).
constexpr int StateRightEdge = 198;
constexpr int LiveRightEdge = 316;
constexpr int ErrorsRightEdge = 406;
// The layouts a window tries to fit its screen: the one its text asks for,
// the one that fits, and one more once its bars have shrunk with the font.
constexpr int MaximumFits = 4;

// A control made with new on a parent belongs to the parent: it joins the
// parent's child ring and ends with it (~WindowObject disposes the children),
// so none of the controls below is deleted here (docs/architecture.md).
void Label(WindowObject* parent, const char* text, int left, int top, int cx, int cy) {
    new StaticText(parent, text, left, top, cx, cy, 0, 0);
}

}  // namespace

MainWindow::MainWindow(WindowObject* parentObject, const char* text)
    : Window(parentObject, text),
      demo(DemoBuffer::Ph700, ChosenDemoProbeMotion()),
      voltageTrend(assistant::MainTrendSeconds, assistant::TrendMinimumSpanMillivolts),
      valueTrend(assistant::MainTrendSeconds, assistant::TrendMinimumSpanValue) {
    SetStyle(MainStyle);
    const RECT framed = WindowRectForDpi(RECT{0, 0, DesignClient.cx, DesignClient.cy}, MainStyle, false, 0, DesignDpi);
    SetSize(framed.right - framed.left, framed.bottom - framed.top);

    // TRANSLATORS: the main window's labels, buttons and group boxes. Its &
    // letters differ from each other and from the menu bar's (Alt+letter
    // reaches both); "Port" has the room of the English, the Input group's
    // labels of "Damping", the buttons of "Write".
    // The labels reach up to their fields: a longer translation has the room,
    // and the English draws where it did.
    Label(this, Tr("&Port"), 375, 14, 30, 18);
    portList = new PortComboBox(this, 415, 10, 145, 160, PortListId);
    Label(this, Tr("Converter"), 10, 12, 108, 18);
    converterField = new FloatStatic(this, "", 120, 10, 140, 20, ConverterFieldId, 2);
    Label(this, Tr("Firmware"), 10, 37, 108, 18);
    firmwareField = new FloatStatic(this, "", 120, 35, 140, 20, FirmwareFieldId, 2);
    Label(this, Tr("Serial number"), 10, 62, 108, 18);
    serialField = new FloatStatic(this, "", 120, 60, 140, 20, SerialFieldId, 2);
    Label(this, Tr("Output"), 10, 87, 108, 18);
    outputField = new FloatStatic(this, "", 120, 85, 140, 20, OutputFieldId, 2);
    Label(this, Tr("Pro&be"), 10, 112, 108, 18);
    probeField = new FloatStatic(this, "", 120, 110, 140, 20, ProbeFieldId, 2);
    new PushButton(this, "...", 270, 109, 32, 22, ProbeButtonId);
    Label(this, Tr("&Calibration"), 10, 137, 108, 18);
    calibrationField = new FloatStatic(this, "", 120, 135, 140, 20, CalibrationFieldId, 2);
    new PushButton(this, "...", 270, 134, 32, 22, CalibrationButtonId);

    new GroupBox(this, Tr("Input"), 10, 165, 250, 210, 0);
    Label(this, Tr("&Damping"), 20, 194, 70, 18);
    dampingList = new ComboBox(this, 95, 190, 85, 200, DampingListId, 0, false);
    Label(this, Tr("&Offset"), 20, 224, 70, 18);
    offsetEdit = new FloatEdit(this, "", 95, 220, 85, 24, OffsetEditId, OffsetDecimals);
    new PushButton(this, Tr("Write"), 190, 220, 60, 24, WriteOffsetId);
    Label(this, Tr("&Slope"), 20, 254, 70, 18);
    slopeEdit = new FloatEdit(this, "", 95, 250, 85, 24, SlopeEditId, SlopeDecimals);
    new PushButton(this, Tr("Write"), 190, 250, 60, 24, WriteSlopeId);
    Label(this, Tr("D&epth"), 20, 284, 70, 18);
    depthEdit = new FloatEdit(this, "", 95, 280, 85, 24, DepthEditId, DepthDecimals);
    new PushButton(this, Tr("Write"), 190, 280, 60, 24, WriteDepthId);
    Label(this, Tr("&Min"), 20, 314, 70, 18);
    minEdit = new FloatEdit(this, "", 95, 310, 85, 24, MinEditId, LimitDecimals);
    new PushButton(this, Tr("Write"), 190, 310, 60, 24, WriteMinId);
    Label(this, Tr("Ma&x"), 20, 344, 70, 18);
    maxEdit = new FloatEdit(this, "", 95, 340, 85, 24, MaxEditId, LimitDecimals);
    new PushButton(this, Tr("Write"), 190, 340, 60, 24, WriteMaxId);

    new GroupBox(this, Tr("Internal values"), 270, 165, 290, 210, 0);
    Label(this, Tr("Voltage [mV]"), 280, 192, 180, 18);
    voltageField = new FloatStatic(this, "", 470, 190, 80, 20, VoltageFieldId, VoltageDecimals);
    Label(this, Tr("Value"), 280, 217, 180, 18);
    valueField = new FloatStatic(this, "", 470, 215, 80, 20, ValueFieldId, ValueDecimals);
    Label(this, Tr("Ratio [%]"), 280, 242, 180, 18);
    ratioField = new FloatStatic(this, "", 470, 240, 80, 20, RatioFieldId, RatioDecimals);
    readCheck = new CheckBox(this, Tr("&Read"), 280, 347, 90, 20, ReadCheckId);
    // Made last, so that the other buttons keep their numbers in creation order.
    certificateButton = new PushButton(this, Tr("Cer&tificate..."), 310, 134, 90, 22, CertificateButtonId);
    // The due state beside the buttons: a warning icon (shown when overdue) and the text.
    dueIcon = new StaticText(this, "", 404, 137, 16, 16, DueIconId, 0);
    dueIcon->SetStyle(WS_CHILD | SS_ICON | SS_CENTERIMAGE);
    dueField = new StaticText(this, "", 422, 137, 158, 18, DueFieldId, 0);
    dueField->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX);
    statusBar = new StatusBar(this, StatusBarId);

    session = std::make_unique<TransmitterSession>();
    session->Link().SetPortMaker(&demo);
    session->SetDemonstrationPorts(IsDemoPortName);
    session->SetView(this);
    session->SetHistory(this);
    trace = std::make_unique<CommunicationTrace>();
    EnableKeyboardHandling();
    NameControls(*this, MainWindowNames);
    DescribeStatusParts(*statusBar);
}

MainWindow::~MainWindow() {
    if (pollTimer != 0) KillTimer(handle, PollTimerId);
    KillTimer(handle, StatusTimerId);
    // The window and its controls go first, then the port closes.
    DestroyNativeWindow();
    session.reset();
    if (dueWarningIcon != nullptr) DestroyIcon(dueWarningIcon);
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
        } else if (!session->Busy()) {
            session->Poll();
        }
        return;
    case CommunicationTrace::WriteFailedMessage:
        trace->OnWriteFailed(handle, session->Link());
        return;
    case HistoryProblemMessage:
        historyProblemPosted = false;
        if (const std::optional<std::string> message = history.TakeMessage()) {
            WideMessageBox(handle, *message, Tr(HistoryCaption), MB_ICONWARNING | MB_OK);
        }
        return;
    case HistoryUploadMessage:
        ShowUploadStatus();
        return;
    case AnnounceStateMessage:
        AnnounceShownState();
        return;
    case TeamViewSilentMessage:
        if (historyWindow != nullptr && IsWindowVisible(historyWindow->handle)) historyWindow->Refresh();
        return;
    case TakeUpMessage:
        TryTakeUp();
        return;
    case WM_ENABLE:
        // A dialog or message box of the tool has closed.
        if (rec.wParam != FALSE && session->TakeUpPending()) PostMessageW(handle, TakeUpMessage, 0, 0);
        Window::HandleMessage(rec);
        return;
    case WM_CTLCOLORSTATIC:
        OnCtlColorStatic(rec);
        return;
    case WM_CTLCOLOREDIT:
        OnCtlColorEdit(rec);
        return;
    case WM_DPICHANGED:
        OnDpiChanged(rec);
        return;
    case WM_SETTINGCHANGE:
        // The text size: a new message font.
        if (rec.wParam == SPI_SETNONCLIENTMETRICS) LayOut(layout.Dpi());
        Window::HandleMessage(rec);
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
        // The buttons' corners, the background, a change of the system's colours.
        if (!AnswerPaletteMessage(rec)) Window::HandleMessage(rec);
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
    case WriteOffsetId: WriteValue(*offsetEdit, Tr("Offset"), WritableValue::Offset); return;
    case WriteSlopeId: WriteValue(*slopeEdit, Tr("Slope"), WritableValue::Slope); return;
    case WriteDepthId: WriteValue(*depthEdit, Tr("Depth"), WritableValue::Depth); return;
    case WriteMinId: WriteValue(*minEdit, Tr("Min"), WritableValue::Min); return;
    case WriteMaxId: WriteValue(*maxEdit, Tr("Max"), WritableValue::Max); return;
    case ReadCheckId: ReadToggled(); return;
    default: Window::OnChildNotify(rec, childId);
    }
}

void MainWindow::FillClassInfo(WNDCLASSW& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIcon));
    classInfo.hbrBackground = SurfaceBrush();
    classInfo.lpszMenuName = MAKEINTRESOURCEW(MainMenu);
}

void MainWindow::OnCreated() {
    Window::OnCreated();
    for (int step = 0; step <= DampingSteps; ++step) dampingList->InsertString(std::to_string(step).c_str(), -1);
    // The menu's resource stays English; its items show the language in use.
    TranslateMenuTexts(GetMenu(handle), [](const std::string& english) { return std::string(Tr(english.c_str())); });
    // After the translation: its own items are named in their own languages.
    FillLanguageMenu();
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
    LayOutControls(change->dpi, LayoutDpiFor(change->dpi));
    statusBar->FitToParent();
    // Larger text may ask for more than the new monitor has.
    if (!FitsWorkArea(handle)) LayOut(change->dpi);
}

void MainWindow::LayOut(int dpi) {
    // A window grown with its text that would not fit its screen takes the
    // largest layout that does, its texts whole in a font as much smaller;
    // measured again at that one, whose bars are lower.
    const int wanted = LayoutDpiFor(dpi);
    int layoutDpi = wanted;
    for (int tries = 0; tries < MaximumFits; ++tries) {
        LayOutControls(dpi, layoutDpi);
        FitToBars();
        const int fitting = LayoutDpiToFit(handle, DesignClient, statusBar->BarHeight(), dpi, wanted);
        if (fitting == layoutDpi) break;
        layoutDpi = fitting;
    }
    KeepInWorkArea(handle);
}

void MainWindow::LayOutControls(int dpi, int layoutDpi) {
    layout.Apply(*this, dpi, layoutDpi);
    LoadDueIcon(layoutDpi);
    ShowDue();
    statusBar->SetParts({layout.Scale(StateRightEdge), layout.Scale(LiveRightEdge), layout.Scale(ErrorsRightEdge), -1},
                        dpi);
}

void MainWindow::Connect() {
    session->Connect(portList->SelectedName());
}

void MainWindow::ClearIdentityFields() {
    for (const ConfigurationValue value :
         {ConfigurationValue::Identity, ConfigurationValue::Firmware, ConfigurationValue::SerialNumber}) {
        ClearValue(value);
    }
}

void MainWindow::FindTransmitter() {
    if (session->Busy()) return;
    session->BeginSearch();
    portList->Refresh();
    SearchInterruption interruption;
    // The status bar names the port being tried: each probe holds the thread.
    const SearchResult result = RunTransmitterSearch(handle, trace->Sink(), &demo, portList->Names(),
                                                     [this](const std::string& port) {
                                                         session->SearchTries(port);
                                                         ShowStatus();
                                                         PaintStatus();
                                                     },
                                                     interruption);
    session->EndSearch();
    const std::string found = result.Found();
    if (!found.empty() && portList->SelectName(found)) {
        Connect();
    } else {
        portList->SetSelectedIndex(-1);
        ClearIdentityFields();
        AfterExchanges();
    }
    if (!interruption.close && !interruption.quit && FindNeedsReport(result, DemoPortName)) {
        // The demo found alone is no transmitter of the site: a warning too.
        const UINT icon = found.empty() || IsDemoPortName(found) ? MB_ICONWARNING : MB_ICONINFORMATION;
        WideMessageBox(handle, FindReport(result, DemoPortName, Tr(DemoPortDescription)), Tr("Find transmitter"), icon | MB_OK);
    }
    interruption.Resume(handle);
}

void MainWindow::DampingChanged() {
    DeviceConfiguration wanted;
    wanted.damping = static_cast<std::uint8_t>(dampingList->GetSelectedIndex() & 0xFF);
    DeviceConfiguration echoed;
    const WriteOutcome outcome = session->Write(WritableValue::Damping, wanted, echoed, WriteSource::DampingList);
    if (!outcome.confirmed) {
        ReportUnconfirmedWrite(Tr("Damping"), WriteFailureOf(outcome.failure), session->KnownText(WritableValue::Damping));
    }
}

void MainWindow::WriteValue(FloatEdit& edit, const char* name, WritableValue written) {
    float value = 0.0f;
    // A typed text that is no number writes nothing; an empty field writes 0.0.
    if (!edit.GetRealToWrite(value)) return;
    const DeviceConfiguration wanted = WithReal(written, value);
    DeviceConfiguration echoed;
    const WriteOutcome outcome = session->Write(written, wanted, echoed, WriteSource::WriteButton);
    if (outcome.confirmed) return;
    char shown[32]{};
    edit.GetText(shown, sizeof shown);
    ReportUnconfirmedWrite(name, WriteFailureOf(outcome.failure), shown);
}

void MainWindow::ReportUnconfirmedWrite(const char* name, WriteFailure why, const std::string& shown) {
    WideMessageBox(handle, UnconfirmedWriteText(name, why, shown), Tr("Write"), MB_ICONERROR | MB_OK);
}

void MainWindow::ReadToggled() {
    session->SetReading(readCheck->GetCheckState() != 0);
}

void MainWindow::StartPolling() {
    // Setting a timer that runs would start its period afresh, so a running one is left alone.
    // SetTimer returns 0 on failure, which leaves the next call free to try again.
    if (pollTimer == 0) pollTimer = SetTimer(handle, PollTimerId, PollPeriodMs, nullptr);
}

void MainWindow::StopPolling() {
    if (pollTimer == 0) return;
    KillTimer(handle, PollTimerId);
    pollTimer = 0;
}

void MainWindow::OpenProbeDialog() {
    theApplication->RunModalDialog(new ProbeDialog(this, session->Link(), *this));
    AfterExchanges();
}


void MainWindow::OpenCalibrationDialog() {
    bool outOfRange = false;
    // Built before the device is touched, so that nothing is left to restore if building fails.
    auto* const dialog = new CalibrationDialog(this, session->Link(), *this, PolicyOfHistory(), outOfRange);
    const DampingHold hold = session->BeginCalibration();
    theApplication->RunModalDialog(dialog);
    if (const std::optional<WriteFailure> failure = session->EndCalibration(hold)) {
        ReportUnconfirmedWrite(Tr("Damping"), *failure, session->KnownText(WritableValue::Damping));
    }
    if (outOfRange) {
        WideMessageBox(handle, Tr(OutOfRangeText), Tr("Calibration"), MB_ICONWARNING | MB_OK);
    }
}

void MainWindow::ShowProbeType(std::uint8_t type) {
    DeviceConfiguration echoed;
    echoed.probeType = type;
    session->Confirm(WritableValue::ProbeType, echoed);
}

void MainWindow::ShowCalibrationDate(std::uint32_t date) {
    DeviceConfiguration echoed;
    echoed.calibrationDate = date;
    session->Confirm(WritableValue::CalibrationDate, echoed);
}

void MainWindow::ShowOffset(float offset) {
    session->Confirm(WritableValue::Offset, WithReal(WritableValue::Offset, offset));
}

void MainWindow::ShowSlope(float slope) {
    session->Confirm(WritableValue::Slope, WithReal(WritableValue::Slope, slope));
}

void MainWindow::ShowMin(float min) {
    session->Confirm(WritableValue::Min, WithReal(WritableValue::Min, min));
}

void MainWindow::ShowMax(float max) {
    session->Confirm(WritableValue::Max, WithReal(WritableValue::Max, max));
}

void MainWindow::KeepCalibrationRecord(CalibrationRecord record) {
    session->KeepCalibration(std::move(record));
    // The records' and the certificate's items are enabled from now on.
    UpdateMenu();
}
