// The main window's part of the service history: which file it keeps, and
// the events of a connect, of the Write buttons, the damping list, Load
// configuration and the dialogs.
#include "ui/main_window.h"

#include "history/history_location.h"
#include "link/transmitter_link.h"
#include "core/value_text.h"
#include "ui/certificate_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/history_dialog.h"
#include "ui/history_window.h"
#include "ui/user_settings.h"
#include "ui/wide_text.h"

#include <string>

namespace {

constexpr const char* DatabaseCaption = "History database";
constexpr const char* ProgramTitle = "VQ8 config";

}  // namespace

void MainWindow::OpenHistory() {
    history.Open(ChosenHistoryPath().value_or(DefaultHistoryPath()));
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
            WideMessageBox(handle, "The choice of " + choice.file + " could not be remembered for the next start.",
                           DatabaseCaption, MB_ICONWARNING | MB_OK);
        }
    }
    const bool remembered = RememberHistoryServer(choice.server) && RememberServerPassword(choice.password) &&
                            RememberHistoryPlace(choice.place);
    choice.password.assign(choice.password.size(), '\0');
    if (!remembered) {
        WideMessageBox(handle, "The team server's settings could not be remembered for the next start.",
                       DatabaseCaption, MB_ICONWARNING | MB_OK);
    }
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
    historyWindow->Present(historySerial);
}

void MainWindow::MakeCertificate() {
    if (calibrationRecords.empty()) return;
    // A copy: the records of the run may grow while the dialogs are open.
    const CalibrationRecord record = calibrationRecords.back();
    MakeCertificateFile(this, record);
}

void MainWindow::ShowHistoryFile() {
    const std::string& path = history.Path();
    std::string file = path.empty() ? std::string("no history") : path;
    // The default file by its name: its folder is the user's own.
    if (!path.empty() && path == DefaultHistoryPath()) file = "history.sqlite";
    if (!path.empty() && history.Store() == nullptr) file += " (not kept)";
    if (history.ReadOnly()) file += " (read only)";
    const std::optional<std::wstring> text = Utf16FromUtf8(std::string(ProgramTitle) + " - " + file);
    if (text) SetWindowTextW(handle, text->c_str());
}

void MainWindow::TellHistoryProblem() {
    if (historyProblemPosted) return;
    // Shown after the work in hand, which it never holds up.
    historyProblemPosted = PostMessageA(handle, HistoryProblemMessage, 0, 0) != FALSE;
}

void MainWindow::HistoryKept() {
    if (history.InAction()) return;
    TellHistoryProblem();
    WakeUploader();
}

void MainWindow::KeepVisit(const VisitEvent& visit) {
    history.Add(visit);
    HistoryKept();
}

void MainWindow::KeepWrite(const WriteFacts& facts, const char* startedBy) {
    WriteFacts kept = facts;
    if (kept.before.empty()) kept.before = KnownText(facts.value);
    history.Add(WriteOf(EventPlaceNow(status.port), historySerial, kept, startedBy));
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

void MainWindow::KeepDampingHold(const DampingHold& hold, std::uint32_t failedBefore) {
    DeviceConfiguration wanted;
    DeviceConfiguration echoed;
    WriteFacts facts{WritableValue::Damping, &wanted, std::to_string(hold.saved), hold.zeroed, &echoed, {}};
    if (!hold.zeroed) facts.failure = FailureSince(failedBefore);
    KeepWrite(facts, WriteSource::CalibrationDamping);
}

void MainWindow::KeepDampingRestore(const DampingHold& hold, bool restored, std::uint8_t echo,
                                    std::uint32_t failedBefore) {
    DeviceConfiguration wanted;
    wanted.damping = hold.saved;
    DeviceConfiguration echoed;
    echoed.damping = echo;
    WriteFacts facts{WritableValue::Damping, &wanted, hold.zeroed ? "0" : std::string(), restored, &echoed, {}};
    if (!restored) facts.failure = FailureSince(failedBefore);
    KeepWrite(facts, WriteSource::CalibrationEnd);
}

std::string MainWindow::KnownText(WritableValue value) const {
    const auto real = [this, value](FloatEdit* edit) -> std::string {
        const auto known = confirmedReals.find(edit->GetId());
        return known == confirmedReals.end() ? std::string() : WritableValueText(value, WithReal(value, known->second));
    };
    switch (value) {
    case WritableValue::ProbeType: return confirmedProbeType ? ProbeTypeName(*confirmedProbeType) : std::string();
    case WritableValue::Damping: return confirmedDamping ? std::to_string(*confirmedDamping) : std::string();
    case WritableValue::Offset: return real(offsetEdit);
    case WritableValue::Slope: return real(slopeEdit);
    case WritableValue::Depth: return real(depthEdit);
    case WritableValue::Min: return real(minEdit);
    case WritableValue::Max: return real(maxEdit);
    case WritableValue::CalibrationDate: return confirmedDate ? DateText(*confirmedDate) : std::string();
    }
    return {};
}
