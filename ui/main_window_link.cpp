// The main window's view of its link: what the transactions came to, a
// port whose device was lost, a port that left the system's list, the
// status bar, and the value fields drawn grey while they are not current.
#include "ui/main_window.h"

#include "framework/status_bar.h"
#include "link/port_name_collection.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "ui/light_grey.h"
#include "core/local_time.h"
#include "ui/main_window_ids.h"
#include "ui/port_combo_box.h"
#include "ui/core/status_part_forms.h"
#include "ui/status_part_text.h"
#include "ui/trend_chart.h"
#include "ui/wide_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
    return Utf16FromUtf8(text).value_or(std::wstring());
}

// The fields that show a value of the device.
constexpr int DeviceFields[] = {ConverterFieldId, FirmwareFieldId, SerialFieldId, OutputFieldId, ProbeFieldId,
                                CalibrationFieldId, DampingListId, OffsetEditId, SlopeEditId, DepthEditId,
                                MinEditId, MaxEditId, VoltageFieldId, ValueFieldId, RatioFieldId};

bool IsDeviceField(int id) {
    return std::find(std::begin(DeviceFields), std::end(DeviceFields), id) != std::end(DeviceFields);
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

void MainWindow::AfterExchanges(bool ages) {
    const bool connectedBefore = status.phase == LinkPhase::Connected || status.phase == LinkPhase::NoAnswer;
    if (connectedBefore && link->PortLost()) {
        // The link closed the port: nothing more is sent until it is taken up again.
        status.phase = LinkPhase::Removed;
        connected = false;
        StopPolling();
        UpdateMenu();
    }
    // A connect under way keeps the fields as they were until it ends.
    const bool current = status.phase == LinkPhase::Connecting
                             ? fieldsCurrent
                             : status.phase == LinkPhase::Connected || status.phase == LinkPhase::NoAnswer;
    if (current != fieldsCurrent) {
        fieldsCurrent = current;
        RepaintFields();
    }
    const ExchangeCounts& counts = link->Counts();
    // The local time only when an answer came: the time zone's lookup is not free.
    const TimeStamp now = counts.answered != answersSeen ? LocalTimeNow() : TimeStamp{};
    ObserveExchanges(status, counts, answersSeen, now);
    answersSeen = counts.answered;
    ShowStatus(ages);
}

void MainWindow::RefreshPorts() {
    portList->Refresh();
    const std::vector<std::string> names = portList->Names();
    const bool listed = std::find(names.begin(), names.end(), status.port) != names.end();
    if (link->IsOpen() && std::find(names.begin(), names.end(), link->PortName()) == names.end()) {
        link->DropUnlistedPort();
        AfterExchanges();
        return;
    }
    if (status.phase != LinkPhase::Removed || !listed) return;
    // The port in use is back: chosen again, and taken up outside this handler.
    if (portList->GetSelectedIndex() < 0) portList->SelectName(status.port);
    PostMessageA(handle, TakeUpMessage, 0, 0);
}

void MainWindow::ShowStatus(bool ages) {
    const StatusTexts texts = StatusBarTexts(status, TrendClockSeconds());
    ShowPartForms(*statusBar, StatePart,
                  searchedPort.empty() ? FormsOf(texts.state, texts.stateShort) : SearchForms(searchedPort));
    if (ages || LiveTextChanged(shownLive, texts.live)) {
        ShowPartForms(*statusBar, LivePart, FormsOf(texts.live, texts.liveShort));
        shownLive = texts.live;
    }
    statusBar->SetPartText(ErrorsPart, Wide(texts.errors).c_str());
    statusBar->SetPartTip(ErrorsPart, Wide(texts.errorsTip).c_str());
}

void MainWindow::ShowStatusNow() {
    ShowStatus();
    statusBar->ShowTexts();
}

void MainWindow::OnStatusTick() {
    // The dialogs use the link too: what their transactions came to counts.
    AfterExchanges(true);
    // A lost port, or a silent line that no poll tries, is tried again now and then.
    const bool lost = status.phase == LinkPhase::Removed;
    const bool silent = status.phase == LinkPhase::NoAnswer && !status.reading;
    const double now = TrendClockSeconds();
    if ((!lost && !silent) || now - lastTakeUp < TakeUpPeriodSeconds) return;
    lastTakeUp = now;
    const std::vector<std::string> names = portList->Names();
    if (lost && std::find(names.begin(), names.end(), status.port) == names.end()) {
        // Gone from the list: back once the system lists it again.
        const std::vector<std::string> system = PortNameCollectionNames();
        if (std::find(system.begin(), system.end(), status.port) != system.end()) RefreshPorts();
        return;
    }
    TryTakeUp();
}

void MainWindow::TryTakeUp() {
    takeUpPending = false;
    if (status.phase != LinkPhase::Removed && status.phase != LinkPhase::NoAnswer) return;
    // A dialog or message box of the tool is open (it disables this window), or a search or calibration runs.
    if (!IsWindowEnabled(handle) || calibrating || searching) {
        takeUpPending = true;
        return;
    }
    // Opened afresh: behind the same name there may be a new device.
    if (!link->Open(status.port.c_str())) {
        AfterExchanges();
        return;
    }
    const std::optional<std::string> identity = Identity(*link);
    std::int32_t serial = 0;
    const bool answered = IsCompatibleIdentity(identity) && SerialNumber(*link, serial);
    if (!answered) {
        // Nothing sent to a port that answers nothing while it was lost.
        if (status.phase == LinkPhase::Removed) link->Close();
        AfterExchanges();
        return;
    }
    if (*identity != status.identity || serial != status.serialNumber) {
        ConnectAnother();
        return;
    }
    // The same transmitter: its configuration fields stay, "Read" goes on.
    status.phase = LinkPhase::Connected;
    connected = true;
    failedPolls = 0;
    UpdateMenu();
    AfterExchanges();
    if (!status.reading) return;
    StartPolling();
    Poll();
}

void MainWindow::ConnectAnother() {
    if (portList->GetSelectedIndex() < 0) portList->SelectName(status.port);
    Connect();
    if (status.phase != LinkPhase::Connected && status.phase != LinkPhase::NoAnswer) return;
    status.swapNoticed = true;
    status.swapNoticedAt = TrendClockSeconds();
    ShowStatus();
}

void MainWindow::MarkRead(int fieldId, bool answered) {
    const bool wasStale = staleFields.count(fieldId) != 0;
    if (answered == !wasStale) return;
    if (answered) {
        staleFields.erase(fieldId);
    } else {
        staleFields.insert(fieldId);
    }
    RepaintField(fieldId);
}

bool MainWindow::Greyed(int fieldId) const {
    return IsDeviceField(fieldId) && (!fieldsCurrent || staleFields.count(fieldId) != 0);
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
