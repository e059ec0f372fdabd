// The main window's way to the team server: the uploader of the history
// file's events, and what the status bar and the one message say of it.
#include "ui/main_window.h"

#include "framework/status_bar.h"
#include "history/connection_check.h"
#include "history/connection_string.h"
#include "history/upload_status_forms.h"
#include "ui/main_window_ids.h"
#include "ui/status_part_text.h"
#include "ui/user_settings.h"
#include "ui/wide_text.h"
#include "language/translation.h"

#include <chrono>
#include <string>

namespace {

constexpr const char* ServerCaption = TrNoop("History team server");

}  // namespace

void MainWindow::StartUploader() {
    uploader.reset();
    serverSettingsProblem.clear();
    if (ChosenHistoryPlace() != HistoryPlace::Server || history.Path().empty()) {
        ShowUploadStatus();
        return;
    }
    const ConnectionStringReading reading = ReadConnectionString(ChosenHistoryServer().value_or(""));
    if (!reading.string) {
        // TRANSLATORS: %s says what is wrong with the connection string; the menu's path as the menu shows it.
        serverSettingsProblem = Formatted(Tr("The team server's connection string in the settings cannot be used (%s): "
                                             "the history stays on this PC. Choose the server again under File > "
                                             "History database...."),
                                          reading.problem.c_str());
        ShowUploadStatus();
        return;
    }
    std::string password = ChosenServerPassword().value_or("");
    // The window is told on its own thread: the uploader's never touches it.
    const HWND window = handle;
    uploader = std::make_unique<HistoryUploader>(history.Path(), *reading.string, password,
                                                 [window] { PostMessageW(window, HistoryUploadMessage, 0, 0); });
    password.assign(password.size(), '\0');
    ShowUploadStatus();
}

void MainWindow::WakeUploader() {
    if (uploader) uploader->Wake();
}

void MainWindow::ShowUploadStatus() {
    if (!uploader) {
        ShowHistoryFile();
        if (!serverSettingsProblem.empty() && !serverProblemShown) {
            serverProblemShown = true;
            WideMessageBox(handle, serverSettingsProblem, Tr(ServerCaption), MB_ICONWARNING | MB_OK);
        }
        return;
    }
    const UploadStatus now = uploader->Status();
    // A connection in clear is allowed, but said over the history's part.
    const std::string whole = UploadStatusText(now);
    ShowPartForms(*statusBar, HistoryPart, UploadStatusForms(now),
                  // TRANSLATORS: two sentences in the history part's tooltip: its state, then a warning.
                  now.unencrypted ? Formatted(Tr("%s. %s"), whole.c_str(), UnencryptedLinkWarning().c_str()) : whole);
    using State = UploadStatus::State;
    const bool told = now.state == State::Refused || now.state == State::DriverMissing || now.state == State::ReadOnly ||
                      now.state == State::NotSetUp || now.state == State::CertificateRefused;
    if (!told || serverProblemShown || now.problem.empty()) return;
    // Set first: the box's own message loop takes the next posted changes.
    serverProblemShown = true;
    // TRANSLATORS: %s is the server's problem, in words.
    WideMessageBox(handle,
                   Formatted(Tr("The service history cannot go to the team server: %s. It is kept on this PC and goes "
                                "to the server once this is put right."),
                             now.problem.c_str()),
                   Tr(ServerCaption), MB_ICONWARNING | MB_OK);
}

HistorySource MainWindow::HistoryToShow() {
    using State = UploadStatus::State;
    if (!uploader) {
        teamView.Disconnect();
        return {history.Store(), history.StatusText()};
    }
    const State state = uploader->Status().state;
    const bool silentLately =
        teamViewSilentAt && std::chrono::steady_clock::now() - *teamViewSilentAt < UploadPeriods{}.retry;
    // Only a server the uploader reaches now: a silent one would hold the window for the login time-out.
    if ((state == State::UpToDate || state == State::Uploading) && !silentLately) {
        if (!teamView.Connected()) {
            const ConnectionStringReading reading = ReadConnectionString(ChosenHistoryServer().value_or(""));
            std::string password = ChosenServerPassword().value_or("");
            if (reading.string) teamView.Connect(*reading.string, password);
            password.assign(password.size(), '\0');
        }
        if (teamView.Connected()) return {&teamView, Tr("The team's history on the server: every technician's events.")};
    }
    teamView.Disconnect();
    // TRANSLATORS: %s is the history file's path.
    return {history.Store(),
            Formatted(Tr("This PC's history, %s: the team server cannot be reached now."), history.Path().c_str())};
}

void MainWindow::OnTeamViewSilent() {
    teamViewSilentAt = std::chrono::steady_clock::now();
    PostMessageW(handle, TeamViewSilentMessage, 0, 0);
}
