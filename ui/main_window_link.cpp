// The main window's view of its session: the menu, the status bar, the
// value fields and their greying while they are not current, the poll's
// timer; a port whose device was lost, a port that left the system's list.
#include "ui/main_window.h"

#include "framework/status_bar.h"
#include "link/port_name_collection.h"
#include "link/transmitter_link.h"
#include "ui/light_grey.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/main_window_ids.h"
#include "framework/combo_box.h"
#include "ui/port_combo_box.h"
#include "ui/shown_text.h"
#include "ui/trend_chart.h"
#include "ui/trend_window.h"
#include "ui/wide_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
    return Utf16FromUtf8(text).value_or(std::wstring());
}

// The fields that show a value of the device, in the order of DeviceField.
constexpr int DeviceFields[DeviceFieldCount] = {ConverterFieldId, FirmwareFieldId, SerialFieldId, OutputFieldId,
                                                ProbeFieldId, CalibrationFieldId, DampingListId, OffsetEditId,
                                                SlopeEditId, DepthEditId, MinEditId, MaxEditId,
                                                VoltageFieldId, ValueFieldId, RatioFieldId};

int FieldId(DeviceField field) {
    return DeviceFields[static_cast<std::size_t>(field)];
}

// The value field of the control with this id, false for another control.
bool DeviceFieldOf(int id, DeviceField& field) {
    const auto* const found = std::find(std::begin(DeviceFields), std::end(DeviceFields), id);
    if (found == std::end(DeviceFields)) return false;
    field = static_cast<DeviceField>(found - std::begin(DeviceFields));
    return true;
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
    PostMessageA(handle, TakeUpMessage, 0, 0);
}

void MainWindow::ShowStatus(bool ages) {
    const StatusTexts texts = session->Texts();
    statusBar->SetPartText(StatePart, Wide(texts.state).c_str());
    if (ages || LiveTextChanged(shownLive, texts.live)) {
        statusBar->SetPartText(LivePart, Wide(texts.live).c_str());
        shownLive = texts.live;
    }
    statusBar->SetPartText(ErrorsPart, Wide(texts.errors).c_str());
    statusBar->SetPartTip(ErrorsPart, Wide(texts.errorsTip).c_str());
}

void MainWindow::OnStatusTick() {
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

void MainWindow::ShowValue(DeviceField field, const DeviceConfiguration& device) {
    switch (field) {
    case DeviceField::Identity: ShowText(*converterField, device.identity.c_str()); return;
    case DeviceField::Firmware: firmwareField->SetVersion(device.firmware); return;
    case DeviceField::SerialNumber: serialField->SetInteger(device.serialNumber); return;
    case DeviceField::OutputType: outputField->SetOutputName(device.outputType); return;
    case DeviceField::ProbeType: probeField->SetProbeName(device.probeType); return;
    case DeviceField::CalibrationDate: calibrationField->SetDate(device.calibrationDate); return;
    case DeviceField::Damping: dampingList->SetSelectedIndex(device.damping); return;
    case DeviceField::Offset: offsetEdit->SetReal(device.offset); return;
    case DeviceField::Slope: slopeEdit->SetReal(device.slope); return;
    case DeviceField::Depth: depthEdit->SetReal(device.depth); return;
    case DeviceField::Min: minEdit->SetReal(device.min); return;
    case DeviceField::Max: maxEdit->SetReal(device.max); return;
    case DeviceField::Voltage:
    case DeviceField::Value:
    case DeviceField::Ratio: return;
    }
}

void MainWindow::ClearValue(DeviceField field) {
    switch (field) {
    case DeviceField::Identity: converterField->ClearText(); return;
    case DeviceField::Firmware: firmwareField->ClearText(); return;
    case DeviceField::SerialNumber: serialField->ClearText(); return;
    case DeviceField::OutputType: outputField->ClearText(); return;
    case DeviceField::ProbeType: probeField->ClearText(); return;
    case DeviceField::CalibrationDate: calibrationField->ClearText(); return;
    case DeviceField::Damping: dampingList->SetSelectedIndex(-1); return;
    case DeviceField::Offset: offsetEdit->ClearText(); return;
    case DeviceField::Slope: slopeEdit->ClearText(); return;
    case DeviceField::Depth: depthEdit->ClearText(); return;
    case DeviceField::Min: minEdit->ClearText(); return;
    case DeviceField::Max: maxEdit->ClearText(); return;
    case DeviceField::Voltage: voltageField->ClearText(); return;
    case DeviceField::Value: valueField->ClearText(); return;
    case DeviceField::Ratio: ratioField->ClearText(); return;
    }
}

void MainWindow::ShowLiveValue(DeviceField field, float value) {
    if (field == DeviceField::Voltage) voltageField->SetReal(value);
    if (field == DeviceField::Value) valueField->SetReal(value);
    if (field == DeviceField::Ratio) ratioField->SetReal(value);
}

void MainWindow::LiveValuesRead(double at, const LiveValues& live) {
    if (live.voltage) voltageTrend.Add(at, static_cast<double>(*live.voltage), false);
    if (live.value) valueTrend.Add(at, static_cast<double>(*live.value), false);
    if (trendWindow != nullptr) trendWindow->Redraw();
    if (live.voltage) RecordPoll(*live.voltage, live.value, live.ratioPercent);
}

void MainWindow::StaleChanged(DeviceField field) {
    RepaintField(FieldId(field));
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
    MessageBoxA(handle, IncompatibleText, identity.c_str(), MB_ICONERROR | MB_OK);
}

void MainWindow::PortChosenAgain(const std::string& port) {
    if (portList->GetSelectedIndex() < 0) portList->SelectName(port);
}

bool MainWindow::Greyed(int fieldId) const {
    DeviceField field{};
    return DeviceFieldOf(fieldId, field) && (!session->FieldsCurrent() || session->Stale(field));
}

void MainWindow::RepaintField(int fieldId) const {
    InvalidateRect(GetDlgItem(handle, fieldId), nullptr, TRUE);
}

void MainWindow::RepaintFields() const {
    for (const int field : DeviceFields) RepaintField(field);
}

void MainWindow::OnCtlColorStatic(MessageRecord& rec) {
    AnswerLightGrey(rec);
    SetTextColor(DeviceContextOf(rec), GetSysColor(Greyed(ControlIdOf(rec)) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

void MainWindow::OnCtlColorEdit(MessageRecord& rec) {
    // The system's colours otherwise; only the text's changes.
    DefaultProcessing(rec);
    if (Greyed(ControlIdOf(rec))) SetTextColor(DeviceContextOf(rec), GetSysColor(COLOR_GRAYTEXT));
}

UINT MainWindow::FieldColourQueryMessage() {
    static const UINT message = RegisterWindowMessageA("Vq8FieldTextColour");
    return message;
}

LRESULT MainWindow::FieldTextColour(int fieldId) {
    const HWND field = GetDlgItem(handle, fieldId);
    if (field == nullptr) return -1;
    // The field's own colour message, answered into a scratch device context.
    char className[16]{};
    GetClassNameA(field, className, sizeof className);
    const UINT message = lstrcmpiA(className, "Static") == 0 ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    const HDC scratch = CreateCompatibleDC(nullptr);
    if (scratch == nullptr) return -1;
    SendMessageA(handle, message, reinterpret_cast<WPARAM>(scratch), reinterpret_cast<LPARAM>(field));
    const COLORREF colour = GetTextColor(scratch);
    DeleteDC(scratch);
    return static_cast<LRESULT>(colour);
}
