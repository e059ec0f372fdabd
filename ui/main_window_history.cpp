// The main window's part of the service history: which file it keeps, and
// the events of a connect, of the Write buttons, the damping list, Load
// configuration and the dialogs.
#include "ui/main_window.h"

#include "core/certificate_number.h"
#include "framework/application.h"
#include "history/history_location.h"
#include "history/policy_history.h"
#include "ui/certificate_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/history_dialog.h"
#include "ui/history_window.h"
#include "ui/core/status_part_forms.h"
#include "ui/main_window_ids.h"
#include "ui/policy_dialog.h"
#include "ui/status_part_text.h"
#include "ui/user_settings.h"
#include "ui/wide_text.h"
#include "language/translation.h"

#include <string>

namespace {

constexpr const char* DatabaseCaption = TrNoop("History database");

}  // namespace

void MainWindow::OpenHistory() {
    history.Open(ChosenHistoryPath().value_or(DefaultHistoryPath()));
    ReadPolicyInForce();
    // Calibration policy... needs the file open for writing.
    UpdateMenu();
    ShowHistoryFile();
    TellHistoryProblem();
    StartUploader();
}

void MainWindow::ChooseHistoryDatabase() {
    HistoryChoice choice{ChosenHistoryPlace(), history.Path(), ChosenHistoryServer().value_or(""),
                         ChosenServerPassword().value_or("")};
    HistoryDialog dialog(this, choice);
    if (dialog.Execute() != IDOK) return;
    if (choice.file != history.Path()) {
        history.OpenChosen(choice.file);
        if (history.Store() != nullptr && !RememberHistoryPath(choice.file)) {
            // TRANSLATORS: %s is the history file's path.
            WideMessageBox(handle, Formatted(Tr("The choice of %s could not be remembered for the next start."),
                                             choice.file.c_str()),
                           Tr(DatabaseCaption), MB_ICONWARNING | MB_OK);
        }
    }
    const bool remembered = RememberHistoryServer(choice.server) && RememberServerPassword(choice.password) &&
                            RememberHistoryPlace(choice.place);
    choice.password.assign(choice.password.size(), '\0');
    if (!remembered) {
        WideMessageBox(handle, Tr("The team server's settings could not be remembered for the next start."),
                       Tr(DatabaseCaption), MB_ICONWARNING | MB_OK);
    }
    ReadPolicyInForce();
    UpdateMenu();
    ShowHistoryFile();
    TellHistoryProblem();
    serverProblemShown = false;
    StartUploader();
    // An open history window shows the file chosen now.
    if (historyWindow != nullptr && IsWindowVisible(historyWindow->handle)) historyWindow->Refresh();
}

void MainWindow::OpenHistoryWindow() {
    if (historyWindow == nullptr) {
        historyWindow = new HistoryWindow(this, history, layout.Dpi(), [this] { return HistoryToShow(); });
        if (!historyWindow->Create()) {
            historyWindow->Dispose();
            historyWindow = nullptr;
            return;
        }
    }
    historyWindow->Present(session->HistorySerial(), session->Demonstration());
}

void MainWindow::MakeCertificate() {
    if (session->CalibrationRecords().empty()) return;
    // A copy: the records of the run may grow while the dialogs are open.
    const CalibrationRecord record = session->CalibrationRecords().back();
    // Its number is its event's in the history, found by its time.
    std::string number;
    if (HistoryStore* const store = history.Store()) {
        for (const CalibrationEvent& kept : store->Calibrations(record.serialNumber)) {
            if (kept.record.time != record.time || kept.place.eventId.empty()) continue;
            number = CertificateNumber(kept.place.eventId);
            break;
        }
    }
    MakeCertificateFile(this, record, number, PolicyOfHistory().policy.organisation);
}

PolicyInForce MainWindow::PolicyOfHistory() {
    HistoryStore* const store = history.Store();
    return store != nullptr ? CurrentPolicy(*store).inForce : PolicyInForce{};
}

void MainWindow::OpenPolicyDialog() {
    HistoryStore* const store = history.Store();
    if (store == nullptr || !history.Writable()) return;
    bool changed = false;
    theApplication->RunModalDialog(new PolicyDialog(this, *store, changed));
    if (!changed) return;
    WakeUploader();
    ReadPolicyInForce();
    if (historyWindow != nullptr && IsWindowVisible(historyWindow->handle)) historyWindow->Refresh();
}

void MainWindow::ShowHistoryFile() {
    ShowPartForms(*statusBar, HistoryPart, HistoryFileForms(history.Path(), history.Store() != nullptr, history.ReadOnly()),
                  history.StatusText());
}

void MainWindow::TellHistoryProblem() {
    // The history part's tooltip tells an event that was not kept.
    if (!uploader) ShowHistoryFile();
    if (historyProblemPosted) return;
    // Shown after the work in hand, which it never holds up.
    historyProblemPosted = PostMessageW(handle, HistoryProblemMessage, 0, 0) != FALSE;
}

void MainWindow::HistoryKept() {
    if (history.InAction()) return;
    TellHistoryProblem();
    WakeUploader();
}

void MainWindow::Keep(const VisitEvent& visit) {
    history.Add(visit);
    HistoryKept();
}

void MainWindow::Keep(const WriteEventRecord& write) {
    history.Add(write);
    HistoryKept();
}

void MainWindow::KeepAction(const std::function<void()>& keep) {
    {
        // Ends the action, its commit with it, however `keep` ends.
        const HistoryAction action(history);
        keep();
    }
    HistoryKept();
}

void MainWindow::Keep(const CalibrationEvent& calibration) {
    history.Add(calibration);
    HistoryKept();
}

void MainWindow::KeepWrite(const WriteFacts& facts, const char* startedBy) {
    session->KeepWrite(facts, startedBy);
}
