// The main window's menu: its commands, the greying of its items and the
// query of their state, the window's growth by the menu bar, the trend
// window, the user guide and the about box.
#include "ui/main_window.h"

#include "framework/check_box.h"
#include "framework/push_button.h"
#include "framework/status_bar.h"
#include "link/transmitter_link.h"
#include "commit.h"
#include "ui/communication_trace.h"
#include "resources/resource_ids.h"
#include "ui/trend_window.h"
#include "ui/wide_text.h"
#include "version.h"
#include "language/translation.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr const wchar_t* GuideFileName = L"User guide.html";

// The folder of the running program, with its trailing backslash. Wide, as
// the folder may be named in any script.
std::wstring ProgramFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    // A path longer than the buffer comes back cut to its size.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size() &&
           path.size() < 32768) {
        path.resize(path.size() * 2);
    }
    const std::wstring folder(path.data(), length < path.size() ? length : 0);
    const std::size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

}  // namespace

void MainWindow::OnCommand(MessageRecord& rec, int command) {
    // Enter and Escape as the key navigation sends them: no menu's commands.
    if (command == IDOK) {
        OnEnter();
        return;
    }
    if (command == IDCANCEL) return;
    if (!MenuCommandEnabled(command, CurrentMenuState())) return;
    if (IsLanguageCommand(command)) {
        ChooseLanguage(command);
        return;
    }
    if (IsDemoCommand(command)) {
        DemoCommand(command);
        return;
    }
    switch (command) {
    case FindTransmitterCommand: FindTransmitter(); return;
    case RecordTraceCommand: trace->Toggle(handle, session->Link()); return;
    case SaveConfigurationCommand:
        SaveConfiguration();
        AfterExchanges();
        return;
    case LoadConfigurationCommand:
        LoadConfiguration();
        AfterExchanges();
        return;
    case SaveCalibrationRecordsCommand: SaveCalibrationRecords(); return;
    case RecordLiveValuesCommand: ToggleLiveValueRecording(); return;
    case UserGuideCommand: OpenUserGuide(); return;
    case AboutCommand: ShowAbout(); return;
    case TrendWindowCommand: OpenTrendWindow(); return;
    case HistoryDatabaseCommand: ChooseHistoryDatabase(); return;
    case HistoryWindowCommand: OpenHistoryWindow(); return;
    case CertificateCommand: MakeCertificate(); return;
    case CalibrationPolicyCommand: OpenPolicyDialog(); return;
    default: Window::OnCommand(rec, command);
    }
}

void MainWindow::FitToBars() {
    // The design's client area at the layout's DPI, and the status bar below it.
    const SIZE design = DesignClient;
    statusBar->FitToParent();
    RECT client{};
    GetClientRect(handle, &client);
    const int widthGrowth = layout.Scale(design.cx) - client.right;
    const int heightGrowth = layout.Scale(design.cy) + statusBar->BarHeight() - client.bottom;
    if (widthGrowth != 0 || heightGrowth != 0) {
        RECT bounds{};
        GetWindowRect(handle, &bounds);
        SetWindowPos(handle, nullptr, 0, 0, bounds.right - bounds.left + widthGrowth,
                     bounds.bottom - bounds.top + heightGrowth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A narrower window may wrap the menu bar: its height comes on top.
        GetClientRect(handle, &client);
        const int wrapped = layout.Scale(design.cy) + statusBar->BarHeight() - client.bottom;
        if (wrapped != 0) {
            GetWindowRect(handle, &bounds);
            SetWindowPos(handle, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top + wrapped,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    statusBar->FitToParent();
}

MenuState MainWindow::CurrentMenuState() const {
    MenuState state;
    state.deviceConnected = session->Connected() && session->Link().IsOpen();
    state.calibrationRecordsKept = !session->CalibrationRecords().empty();
    state.recordingLiveValues = liveValues.Recording();
    state.historyWritable = history.Writable();
    state.demonstrationChosen = IsDemoPortName(session->Port());
    return state;
}

void MainWindow::UpdateMenu() {
    const HMENU menu = GetMenu(handle);
    if (menu == nullptr) return;
    const MenuState state = CurrentMenuState();
    for (int index = 0; index < RuledMenuCommandCount(); ++index) {
        const int command = RuledMenuCommand(index);
        const UINT grey = MenuCommandEnabled(command, state) ? MF_ENABLED : MF_GRAYED;
        EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | grey);
    }
    const UINT check = state.recordingLiveValues ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(menu, RecordLiveValuesCommand, MF_BYCOMMAND | check);
    CheckDemoItems(menu);
    // The button beside the Calibration field follows its menu item.
    if (certificateButton != nullptr) {
        if (MenuCommandEnabled(CertificateCommand, state)) {
            certificateButton->Enable();
        } else {
            certificateButton->Disable();
        }
    }
}

// The guide's path stays wide from the system to its file calls.
void MainWindow::OpenUserGuide() {
    const std::wstring folder = ProgramFolder();
    const std::wstring path = folder + GuideFileName;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WideMessageBox(handle, Formatted(Tr("The user guide was not found beside the program:\n%s"), Utf8Text(path).c_str()),
                       Tr("User guide"), MB_ICONERROR | MB_OK);
        return;
    }
    const auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(handle, L"open", path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32.
    if (opened <= 32) {
        WideMessageBox(handle,
                       Formatted(Tr("The user guide could not be opened; no program shows HTML files here:\n%s"),
                                 Utf8Text(path).c_str()),
                       Tr("User guide"), MB_ICONERROR | MB_OK);
    }
}

void MainWindow::ShowAbout() {
    // TRANSLATORS: the about box: the version and the commit the program was built from.
    const std::string text = Formatted(Tr("VQ8 config\nVersion %s\nCommit %s\n\n"
                                          "Configuration and calibration of VQ8 measuring transmitters.\n"
                                          "Released under the MIT licence (LICENSE.txt beside the program)."),
                                       VQ8_VERSION_TEXT, VQ8_COMMIT_TEXT);
    WideMessageBox(handle, text, Tr("About VQ8 config"), MB_ICONINFORMATION | MB_OK);
}

void MainWindow::OpenTrendWindow() {
    if (trendWindow == nullptr) {
        trendWindow = new TrendWindow(this, voltageTrend, valueTrend, layout.Dpi());
        if (!trendWindow->Create()) {
            trendWindow->Dispose();
            trendWindow = nullptr;
            return;
        }
    }
    trendWindow->Present();
}

void MainWindow::ToggleLiveValueRecording() {
    liveValues.Toggle(handle);
    // A recording needs the polls: "Read" goes on with it.
    if (liveValues.Recording() && readCheck->GetCheckState() == 0) {
        readCheck->SetChecked();
        ReadToggled();
    }
    UpdateMenu();
}

UINT MainWindow::MenuStateQueryMessage() {
    static const UINT message = RegisterWindowMessageW(L"Vq8MenuItemState");
    return message;
}

LRESULT MainWindow::MenuItemState(UINT command) const {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE;
    if (!GetMenuItemInfoW(GetMenu(handle), command, FALSE, &item)) return -1;
    return static_cast<LRESULT>(item.fState);
}
