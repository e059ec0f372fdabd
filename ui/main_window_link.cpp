// The main window's view of its link: what the transactions came to, a
// port whose device was lost, a port that left the system's list.
#include "ui/main_window.h"

#include "framework/status_bar.h"
#include "link/transmitter_link.h"
#include "ui/local_time.h"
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

}  // namespace

void MainWindow::AfterExchanges() {
    const bool current = status.phase == LinkPhase::Connected || status.phase == LinkPhase::NoAnswer;
    if (current && link->PortLost()) {
        // The link closed the port: nothing more is sent until it is taken up again.
        status.phase = LinkPhase::Removed;
        connected = false;
        StopPolling();
        UpdateMenu();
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

