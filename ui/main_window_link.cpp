// The main window's view of its link: what the transactions came to, a
// port whose device was lost, a port that left the system's list.
#include "ui/main_window.h"

#include "link/transmitter_link.h"
#include "ui/local_time.h"
#include "ui/port_combo_box.h"

#include <algorithm>
#include <string>
#include <vector>

void MainWindow::AfterExchanges() {
    const bool current = status.phase == LinkPhase::Connected || status.phase == LinkPhase::NoAnswer;
    if (current && link->PortLost()) {
        // The link closed the port: nothing more is sent until it is taken up again.
        status.phase = LinkPhase::Removed;
        connected = false;
        UpdateMenu();
    }
    const ExchangeCounts& counts = link->Counts();
    ObserveExchanges(status, counts, answersSeen, LocalTimeNow());
    answersSeen = counts.answered;
}

void MainWindow::RefreshPorts() {
    portList->Refresh();
    if (!link->IsOpen()) return;
    const std::vector<std::string> names = portList->Names();
    if (std::find(names.begin(), names.end(), link->PortName()) != names.end()) return;
    link->DropUnlistedPort();
    AfterExchanges();
}
