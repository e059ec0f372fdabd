// The main window's view of its link: what the transactions came to, a
// port whose device was lost, a port that left the system's list, the
// status bar, and the value fields drawn grey while they are not current.
#include "ui/main_window.h"

#include "framework/status_bar.h"
#include "link/transmitter_link.h"
#include "ui/light_grey.h"
#include "ui/local_time.h"
#include "ui/main_window_ids.h"
#include "ui/port_combo_box.h"
#include "ui/trend_chart.h"
#include "ui/wide_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum StatusPart : int { StatePart = 0, LivePart = 1, ErrorsPart = 2 };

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

}  // namespace

void MainWindow::AfterExchanges() {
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
    ShowStatus();
}

void MainWindow::RefreshPorts() {
    portList->Refresh();
    if (!link->IsOpen()) return;
    const std::vector<std::string> names = portList->Names();
    if (std::find(names.begin(), names.end(), link->PortName()) != names.end()) return;
    link->DropUnlistedPort();
    AfterExchanges();
}

void MainWindow::ShowStatus() {
    const StatusTexts texts = StatusBarTexts(status, TrendClockSeconds());
    statusBar->SetPartText(StatePart, Wide(texts.state).c_str());
    statusBar->SetPartText(LivePart, Wide(texts.live).c_str());
    statusBar->SetPartText(ErrorsPart, Wide(texts.errors).c_str());
    statusBar->SetPartTip(ErrorsPart, Wide(texts.errorsTip).c_str());
}

void MainWindow::ShowStatusNow() {
    ShowStatus();
    UpdateWindow(statusBar->handle);
}

void MainWindow::OnStatusTick() {
    // The dialogs use the link too: what their transactions came to counts.
    AfterExchanges();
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
