// The main window's view of its session: the menu, the status bar, the
// value fields and their greying while they are not current, the poll's
// timer; a port whose device was lost, a port that left the system's list.
#include "ui/main_window.h"

#include "framework/combo_box.h"
#include "framework/static_text.h"
#include "framework/status_bar.h"
#include "core/local_time.h"
#include "core/transmitter_connection.h"
#include "demo/demo_transmitter.h"
#include "link/port_name_collection.h"
#include "link/transmitter_link.h"
#include "ui/window_palette.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/main_window_ids.h"
#include "ui/port_combo_box.h"
#include "ui/core/status_part_forms.h"
#include "ui/shown_text.h"
#include "ui/status_part_text.h"
#include "ui/trend_window.h"
#include "ui/wide_text.h"
#include "language/translation.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
    return Utf16FromUtf8(text).value_or(std::wstring());
}

// The fields that show a value of the device: the configuration's in the
// order of ConfigurationValue, the live ones in the order of LiveValue.
constexpr int ConfigurationFields[ConfigurationValueCount] = {
    ConverterFieldId, FirmwareFieldId, SerialFieldId, OutputFieldId, ProbeFieldId, CalibrationFieldId,
    DampingListId,    OffsetEditId,    SlopeEditId,   DepthEditId,   MinEditId,    MaxEditId};
constexpr int LiveFields[LiveValueCount] = {VoltageFieldId, ValueFieldId, RatioFieldId};

template <std::size_t Count>
int IndexOf(const int (&fields)[Count], int id) {
    const auto* const found = std::find(std::begin(fields), std::end(fields), id);
    return found == std::end(fields) ? -1 : static_cast<int>(found - std::begin(fields));
}

HDC DeviceContextOf(const MessageRecord& rec) {
    return reinterpret_cast<HDC>(rec.wParam);
}

int ControlIdOf(const MessageRecord& rec) {
    return GetDlgCtrlID(reinterpret_cast<HWND>(rec.lParam));
}

// The serial ports the system lists now, without touching the port list.
std::vector<std::string> PortNameCollectionNames() {
    std::vector<std::string> names;
    auto* const ports = new PortNameCollection;
    ports->ForEach([&names](void* name) { names.emplace_back(static_cast<const char*>(name)); });
    ports->Dispose();
    return names;
}

}  // namespace

void MainWindow::AfterExchanges() {
    session->TakeInExchanges();
}

void MainWindow::RefreshPorts() {
    portList->Refresh();
    const std::vector<std::string> names = portList->Names();
    const std::string& port = session->Port();
    const bool listed = std::find(names.begin(), names.end(), port) != names.end();
    const TransmitterLink& link = session->Link();
    if (link.IsOpen() && std::find(names.begin(), names.end(), link.PortName()) == names.end()) {
        session->DropUnlistedPort();
        return;
    }
    if (!session->Lost() || !listed) return;
    // The port in use is back: chosen again, and taken up outside this handler.
    PortChosenAgain(port);
    PostMessageW(handle, TakeUpMessage, 0, 0);
}

void MainWindow::ShowStatus(bool ages) {
    const StatusTexts texts = session->Texts();
    const std::string& searched = session->SearchedPort();
    ShowPartForms(*statusBar, StatePart,
                  searched.empty() ? FormsOf(texts.state, texts.stateShort)
                                   : SearchForms(StatusPortText(searched, IsDemoPortName(searched))));
    AnnounceState(texts.state);
    if (ages || LiveTextChanged(shownLive, texts.live)) {
        ShowPartForms(*statusBar, LivePart, FormsOf(texts.live, texts.liveShort));
        shownLive = texts.live;
    }
    statusBar->SetPartText(ErrorsPart, Wide(texts.errors).c_str());
    statusBar->SetPartTip(ErrorsPart, Wide(texts.errorsTip).c_str());
}

void MainWindow::OnStatusTick() {
    // "due today" turns into "overdue by 1 day" at midnight.
    const TimeStamp now = LocalTimeNow();
    if (now.day != dueToldOn.day || now.month != dueToldOn.month || now.year != dueToldOn.year) ShowDue();
    // The dialogs use the link too: what their transactions came to counts.
    // A lost port, or a silent line that no poll tries, is tried again now and then.
    if (!session->Tick()) return;
    const std::string& port = session->Port();
    const std::vector<std::string> names = portList->Names();
    if (session->Lost() && std::find(names.begin(), names.end(), port) == names.end()) {
        // Gone from the list: back once the system lists it again.
        const std::vector<std::string> system = PortNameCollectionNames();
        if (std::find(system.begin(), system.end(), port) != system.end()) RefreshPorts();
        return;
    }
    TryTakeUp();
}

void MainWindow::TryTakeUp() {
    // A dialog or message box of the tool is open: it disables this window.
    session->TakeUp(!IsWindowEnabled(handle));
}

void MainWindow::ConnectionChanged() {
    UpdateMenu();
}

void MainWindow::StatusChanged(bool ages) {
    ShowStatus(ages);
}

void MainWindow::PaintStatus() {
    statusBar->ShowTexts();
}

void MainWindow::ShowValue(ConfigurationValue value, const DeviceConfiguration& device) {
    switch (value) {
    case ConfigurationValue::Identity: ShowText(*converterField, device.identity.c_str()); return;
    case ConfigurationValue::Firmware: firmwareField->SetVersion(device.firmware); return;
    case ConfigurationValue::SerialNumber: serialField->SetInteger(device.serialNumber); return;
    case ConfigurationValue::OutputType: outputField->SetOutputName(device.outputType); return;
    case ConfigurationValue::ProbeType:
        probeField->SetProbeName(device.probeType);
        shownProbeType = device.probeType;
        ShowDue();
        return;
    case ConfigurationValue::CalibrationDate:
        calibrationField->SetDate(device.calibrationDate);
        shownCalibrationDate = device.calibrationDate;
        ReadPolicyInForce();
        return;
    case ConfigurationValue::Damping: dampingList->SetSelectedIndex(device.damping); return;
    case ConfigurationValue::Offset: offsetEdit->SetReal(device.offset); return;
    case ConfigurationValue::Slope: slopeEdit->SetReal(device.slope); return;
    case ConfigurationValue::Depth: depthEdit->SetReal(device.depth); return;
    case ConfigurationValue::Min: minEdit->SetReal(device.min); return;
    case ConfigurationValue::Max: maxEdit->SetReal(device.max); return;
    }
}

void MainWindow::ClearValue(ConfigurationValue value) {
    if (value == ConfigurationValue::Damping) {
        dampingList->SetSelectedIndex(-1);
        return;
    }
    if (value == ConfigurationValue::ProbeType || value == ConfigurationValue::CalibrationDate) {
        if (value == ConfigurationValue::ProbeType) {
            shownProbeType.reset();
        } else {
            shownCalibrationDate.reset();
        }
        ShowDue();
    }
    StaticText* const fields[ConfigurationValueCount] = {converterField, firmwareField,    serialField, outputField,
                                                         probeField,     calibrationField, nullptr,     offsetEdit,
                                                         slopeEdit,      depthEdit,        minEdit,     maxEdit};
    fields[static_cast<std::size_t>(value)]->ClearText();
}

void MainWindow::ShowLiveValue(LiveValue value, float reading) {
    FloatStatic* const fields[LiveValueCount] = {voltageField, valueField, ratioField};
    fields[static_cast<std::size_t>(value)]->SetReal(reading);
}

void MainWindow::LiveValuesRead(double at, const LiveValues& live) {
    if (live.voltage) voltageTrend.Add(at, static_cast<double>(*live.voltage), false);
    if (live.value) valueTrend.Add(at, static_cast<double>(*live.value), false);
    if (trendWindow != nullptr) trendWindow->Redraw();
    if (live.voltage) RecordPoll(*live.voltage, live.value, live.ratioPercent);
}

void MainWindow::StaleChanged(ConfigurationValue value) {
    RepaintField(ConfigurationFields[static_cast<std::size_t>(value)]);
    // A date or probe type the transmitter did not give again is no ground for the due state.
    if (value == ConfigurationValue::ProbeType || value == ConfigurationValue::CalibrationDate) ShowDue();
}

void MainWindow::StaleChanged(LiveValue value) {
    RepaintField(LiveFields[static_cast<std::size_t>(value)]);
}

void MainWindow::FieldsCurrentChanged() {
    RepaintFields();
}

void MainWindow::PollingChanged(bool on) {
    if (on) {
        StartPolling();
    } else {
        StopPolling();
    }
}

void MainWindow::Incompatible(const std::string& identity) {
    WideMessageBox(handle, Tr(IncompatibleText), identity.c_str(), MB_ICONERROR | MB_OK);
}

void MainWindow::PortChosenAgain(const std::string& port) {
    if (portList->GetSelectedIndex() < 0) portList->SelectName(port);
}

bool MainWindow::Greyed(int requestedId) const {
    // The due state is as current as the calibration date it comes from.
    const int fieldId = requestedId == DueFieldId ? CalibrationFieldId : requestedId;
    const int value = IndexOf(ConfigurationFields, fieldId);
    const int live = IndexOf(LiveFields, fieldId);
    if (value < 0 && live < 0) return false;
    if (!session->FieldsCurrent()) return true;
    return value >= 0 ? session->Stale(static_cast<ConfigurationValue>(value)) : session->Stale(static_cast<LiveValue>(live));
}

void MainWindow::RepaintField(int fieldId) const {
    InvalidateRect(GetDlgItem(handle, fieldId), nullptr, TRUE);
}

void MainWindow::RepaintFields() const {
    for (const int field : ConfigurationFields) RepaintField(field);
    for (const int field : LiveFields) RepaintField(field);
    RepaintField(DueFieldId);
}

void MainWindow::OnCtlColorStatic(MessageRecord& rec) {
    // The surface, and with the scheme's colours a disabled control's text in its grey already.
    AnswerSurfaceColours(rec);
    const Palette& palette = CurrentPalette();
    if (Greyed(ControlIdOf(rec))) {
        SetTextColor(DeviceContextOf(rec), ColourRef(palette.staleText));
    } else if (!palette.schemeColours) {
        SetTextColor(DeviceContextOf(rec), ColourRef(palette.text));
    }
}

void MainWindow::OnCtlColorEdit(MessageRecord& rec) {
    // The system's colours otherwise; only the text's changes.
    DefaultProcessing(rec);
    if (Greyed(ControlIdOf(rec))) SetTextColor(DeviceContextOf(rec), ColourRef(CurrentPalette().staleText));
}

UINT MainWindow::FieldColourQueryMessage() {
    static const UINT message = RegisterWindowMessageW(L"Vq8FieldTextColour");
    return message;
}

LRESULT MainWindow::FieldTextColour(int fieldId) {
    const HWND field = GetDlgItem(handle, fieldId);
    if (field == nullptr) return -1;
    // The field's own colour message, answered into a scratch device context.
    wchar_t className[16]{};
    GetClassNameW(field, className, static_cast<int>(std::size(className)));
    const UINT message = lstrcmpiW(className, L"Static") == 0 ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    const HDC scratch = CreateCompatibleDC(nullptr);
    if (scratch == nullptr) return -1;
    SendMessageW(handle, message, reinterpret_cast<WPARAM>(scratch), reinterpret_cast<LPARAM>(field));
    const COLORREF colour = GetTextColor(scratch);
    DeleteDC(scratch);
    return static_cast<LRESULT>(colour);
}
