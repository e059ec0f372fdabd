#pragma once

#include "framework/scaled_layout.h"
#include "framework/window.h"
#include "core/calibration_policy.h"
#include "core/calibration_record.h"
#include "core/configuration_difference.h"
#include "core/configuration_values.h"
#include "core/probe_ageing.h"
#include "demo/demo_transmitter.h"
#include "ui/core/menu_rules.h"
#include "ui/core/trend_series.h"
#include "history/history_keeper.h"
#include "history/history_recording.h"
#include "history/history_uploader.h"
#include "history/watched_server_store.h"
#include "session/history_sink.h"
#include "session/session_view.h"
#include "session/transmitter_session.h"
#include "ui/dialog_targets.h"
#include "ui/history_window.h"
#include "ui/live_value_recording.h"
#include "language/interface_languages.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CheckBox;
class ComboBox;
class CommunicationTrace;
class FloatEdit;
class FloatStatic;
class HistoryWindow;
class PortComboBox;
class PushButton;
class StaticText;
class StatusBar;
class TrendWindow;

// The tool's only top-level window: picks the port, shows the device's
// configuration and internal values, writes single values, and opens the
// probe and calibration dialogs, which show their writes' echoes in its
// fields (DialogTargets). It shows its TransmitterSession (SessionView),
// which owns the link to the transmitter, and keeps its history events
// (HistorySink).
//
// It answers the registered message "Vq8MenuItemState" with the state
// (MIIM_STATE) of the menu item whose command is wParam, -1 without such an
// item, for tests: under Wine another process cannot read its menu; and
// "Vq8FieldTextColour" with the text colour (COLORREF) that it draws the
// control whose id is wParam with, -1 for no such control.
class MainWindow : public Window, private DialogTargets, private SessionView, private HistorySink {
public:
    MainWindow(WindowObject* parentObject, const char* text);
    ~MainWindow() override;

    static constexpr std::uint32_t MainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

private:
    // Called for every message: timer ticks poll, a failed trace write
    // says so, static colours are grey, a device change reads the port
    // list again, a menu about to open is greyed and checked, a new text
    // size lays the window out again, and the menu state query is answered.
    void HandleMessage(MessageRecord& rec) override;
    // Called when a control of this window notifies it.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called for a menu command or an accelerator: runs it when its item is not greyed.
    void OnCommand(MessageRecord& rec, int command) override;
    void FillClassInfo(WNDCLASSW& classInfo) override;
    // Called once the native window exists: creates the controls, fills the damping list.
    void OnCreated() override;
    // Called when a static control asks for its colours: light grey, and
    // the disabled text colour for a value field that is not current.
    void OnCtlColorStatic(MessageRecord& rec);
    // Called when an edit field or the damping list asks for its colours:
    // the disabled text colour for a value field that is not current.
    void OnCtlColorEdit(MessageRecord& rec);
    // Called when the window has moved to a monitor of another DPI: takes
    // the suggested rectangle and lays itself out at the DPI of wParam
    // (under Wine GetDpiForWindow keeps the old one).
    void OnDpiChanged(MessageRecord& rec);
    // Places and fonts every control, the status bar's parts and the
    // window's size for `dpi` at its layout DPI, as large as fits the screen
    // (LayOutControls: all but the window's size, at `layoutDpi`).
    void LayOut(int dpi);
    void LayOutControls(int dpi, int layoutDpi);

    // What the dialogs change here (DialogTargets).
    void ShowProbeType(std::uint8_t type) override;
    void ShowCalibrationDate(std::uint32_t date) override;
    void ShowOffset(float offset) override;
    void ShowSlope(float slope) override;
    void ShowMin(float min) override;
    void ShowMax(float max) override;
    void KeepCalibrationRecord(CalibrationRecord record) override;
    void KeepWrite(const WriteFacts& facts, const char* startedBy) override;
    void KeepAction(const std::function<void()>& keep) override;
    HMENU DemoMenu() override;
    void RunDemoCommand(int command) override;

    // The demonstration transmitter (ui/main_window_demo.cpp).
    static bool IsDemoCommand(int command);
    // A command of the Demo menu: the probe into a buffer, or a fault of
    // the line; a converter pulled out is lost at once, as Windows tells of
    // a real one, and put back it is taken up again.
    void DemoCommand(int command);
    // Checks the buffer the probe is in and the line's state in `menu`.
    void CheckDemoItems(HMENU menu) const;

    // The service history (ui/main_window_history.cpp).
    // Opens the history file the technician chose, else the default one.
    void OpenHistory();
    // File > History database...: asks for another file, opens and remembers it.
    void ChooseHistoryDatabase();
    // The status bar's history part names the history file in use, its
    // tooltip the whole path (with a team server chosen, ShowUploadStatus).
    void ShowHistoryFile();
    // The session's events into the history file (HistorySink).
    void Keep(const VisitEvent& visit) override;
    void Keep(const WriteEventRecord& write) override;
    void Keep(const CalibrationEvent& calibration) override;
    // Shows the history's message once it is the window's turn (posted).
    void TellHistoryProblem();
    // An event was handed to the history: its message and the upload, at
    // once or, within an action, once at the action's end.
    void HistoryKept();
    // The team server (ui/main_window_team_server.cpp). With a server
    // chosen, an uploader hands the file's events on from a thread of its
    // own, made again for another file or server.
    void StartUploader();
    // An event was kept in the file: the uploader takes it now.
    void WakeUploader();
    // Called when the uploader's status changed (posted from its thread):
    // the status bar's history part, and once per start a message for a
    // refused login, a missing driver or a newer server.
    void ShowUploadStatus();
    // What the history window reads: the team's server while the uploader
    // reaches it, else this PC's file, and the line that says which.
    HistorySource HistoryToShow();
    // A read of the team server was given up on, in the middle of a reading
    // of the history window: it reads again, from the file, once it is done.
    void OnTeamViewSilent();
    // View > History: the history window, made on first use.
    void OpenHistoryWindow();
    // File > Calibration certificate...: the certificate of the last calibration of this run.
    void MakeCertificate();
    // File > Calibration policy...: the dialog on the history file; a change
    // kept goes to the team server and shows in the due state at once.
    void OpenPolicyDialog();
    // The policy in force as the history file holds it (the defaults without one).
    PolicyInForce PolicyOfHistory();

    // The connected transmitter's due state (ui/main_window_due.cpp) beside
    // its Calibration field, from the date and the probe type shown and the
    // interval of the policy in force: read again with each calibration date
    // shown and after the policy dialog, the text again when the day changes.
    void ReadPolicyInForce();
    void ShowDue();
    // The warning icon beside it, at the layout's DPI.
    void LoadDueIcon(int dpi);

    // Connects to the chosen port: the session identifies the device and reads everything.
    void Connect();
    // Empties the fields of the device's identity, as after a failed connect.
    void ClearIdentityFields();
    // Writes the damping chosen in the list.
    void DampingChanged();
    // Writes the number typed in `edit` and shows the device's echo; a write
    // the device did not confirm puts the field back to the value it last
    // confirmed and says so, naming the value `name`.
    void WriteValue(FloatEdit& edit, const char* name, WritableValue value);
    // Says that a write was not confirmed; the field shows `shown`, the value the device last confirmed.
    void ReportUnconfirmedWrite(const char* name, WriteFailure why, const std::string& shown);
    // Called when "Read" is ticked or unticked: polls once a second while it is on.
    void ReadToggled();
    // The poll's timer, which stops while a lost port is closed.
    void StartPolling();
    void StopPolling();
    // Called when the "..." button beside the Probe field is pressed: runs
    // the probe dialog while polling goes on.
    void OpenProbeDialog();
    // Called when the "..." button beside the Calibration field is pressed:
    // runs the calibration dialog with polling held off and damping at 0.
    void OpenCalibrationDialog();
    // File -> "Find transmitter": reads the port list again, closes the
    // port in use, probes every port with the identity request and
    // connects the first transmitter as if the user had chosen its port.
    void FindTransmitter();

    // What the session shows (SessionView; ui/main_window_link.cpp): the
    // menu, the status bar, the fields and their greying, the poll's timer.
    void ConnectionChanged() override;
    void StatusChanged(bool ages) override;
    void PaintStatus() override;
    void ShowValue(ConfigurationValue value, const DeviceConfiguration& device) override;
    void ClearValue(ConfigurationValue value) override;
    void ShowLiveValue(LiveValue value, float reading) override;
    void LiveValuesRead(double at, const LiveValues& live) override;
    void StaleChanged(ConfigurationValue value) override;
    void StaleChanged(LiveValue value) override;
    void FieldsCurrentChanged() override;
    void PollingChanged(bool on) override;
    void Incompatible(const std::string& identity) override;
    void PortChosenAgain(const std::string& port) override;
    // The link's state (ui/main_window_link.cpp).
    // Called after the tool used the link: the session takes in what its transactions came to.
    void AfterExchanges();
    // Reads the port list again; a port in use that is no longer listed is
    // closed as lost, and a lost port that is listed again is chosen again
    // and taken up.
    void RefreshPorts();
    // Tries to reach the transmitter again on the port of a lost or silent
    // link (TransmitterSession::TakeUp); waits while a dialog of the tool is open.
    void TryTakeUp();
    // Brings the status bar's parts up to date (PaintStatus paints them at
    // once, for a state that the next blocking work would hide). Without
    // `ages` the live part changes only when it says something else than
    // another age: each change repaints the bar, about a millisecond under
    // Wine, which an answered poll would otherwise pay before the next.
    void ShowStatus(bool ages = true);
    // Called once a second: the status bar's ages move on.
    void OnStatusTick();
    // The keyboard and screen readers (ui/main_window_access.cpp).
    // Called when Enter is pressed: a value field writes its value as its
    // Write button does, a push button is pressed.
    void OnEnter();
    // Tells screen readers of the state part's new text once it shows, when
    // it changed (the age of the live values moves on unannounced).
    void AnnounceState(const std::string& state);
    // Called when the state part shows what AnnounceState was told.
    void AnnounceShownState();
    // Whether the value field is drawn in the disabled text colour: its
    // last read failed (until a read or a confirmed write of it answers
    // again), or no device is connected (the texts stay).
    bool Greyed(int fieldId) const;
    // Repaints the value fields after their greying changed.
    void RepaintField(int fieldId) const;
    void RepaintFields() const;
    // The number of "Vq8FieldTextColour"; registered on first use.
    static UINT FieldColourQueryMessage();
    // The text colour the field with this id is drawn with, as its own
    // colour message gives it; -1 for no such control.
    LRESULT FieldTextColour(int fieldId);

    // The menu (ui/main_window_menu.cpp): sizes the window so that its
    // client area above the status bar is the design's at the layout's DPI
    // (the menu bar and the status bar come on top), greys and checks the
    // items, answers the menu state query, opens the user guide and shows
    // the about box.
    void FitToBars();
    MenuState CurrentMenuState() const;
    void UpdateMenu();
    // The number of "Vq8MenuItemState"; registered on first use.
    static UINT MenuStateQueryMessage();
    // The MIIM_STATE of the item with this command, or -1.
    LRESULT MenuItemState(UINT command) const;
    void OpenUserGuide();
    void ShowAbout();
    // View > Trend: shows the trend window, made on first use.
    void OpenTrendWindow();

    // View > Language (ui/main_window_language.cpp): its items, made once
    // the menu is there, and their check; a choice writes the user's
    // setting, which the program follows from its next start.
    void FillLanguageMenu();
    void CheckLanguageItem();
    bool IsLanguageCommand(int command) const;
    void ChooseLanguage(int command);

    // The configuration backup (ui/main_window_backup.cpp).
    // Reads everything afresh, asks for a file and saves it there.
    void SaveConfiguration();
    // Asks for a file, checks it, compares it with the device and writes
    // the differences that the user keeps ticked.
    void LoadConfiguration();
    void WriteChosenValues(const std::vector<ValueDifference>& differences, const std::vector<bool>& chosen,
                           const DeviceConfiguration& wanted, const DeviceConfiguration& device);
    // Writes one value of the file and shows the device's echo; true when
    // confirmed. `device` holds what was read before.
    bool WriteLoadedValue(WritableValue value, const DeviceConfiguration& wanted, const DeviceConfiguration& device);

    // The records of the session (ui/main_window_records.cpp).
    // Asks for a file and saves the calibrations of this run, as CSV or JSON.
    void SaveCalibrationRecords();
    // Starts or stops the log of live values; a start ticks "Read".
    void ToggleLiveValueRecording();
    // Logs one answered poll while live values are recorded.
    void RecordPoll(float millivolts, std::optional<float> value, std::optional<float> ratioPercent);

    // The client area above the status bar in the 96-DPI design: the
    // groups' right and bottom edges and a margin; the menu bar and the
    // status bar come on top (FitToBars). The status bar's texts shorten
    // where a part is too narrow for them.
    static constexpr SIZE DesignClient{590, 387};
    static constexpr UINT_PTR PollTimerId = 1;
    static constexpr UINT PollPeriodMs = 1000;
    static constexpr UINT_PTR StatusTimerId = 2;
    static constexpr UINT StatusPeriodMs = 1000;
    // Posted to take a port up again outside the handler that found it back.
    static constexpr UINT TakeUpMessage = WM_APP + 19;
    // Posted to show the history's message after the work in hand.
    static constexpr UINT HistoryProblemMessage = WM_APP + 20;
    // Posted by the uploader's thread when its status changed.
    static constexpr UINT HistoryUploadMessage = WM_APP + 21;
    // Posted when a read of the history window's team server was given up on.
    static constexpr UINT TeamViewSilentMessage = WM_APP + 22;
    // How long the history window waits for one read of the team server.
    static constexpr std::chrono::seconds TeamViewLimit{10};
    // Posted after the status bar's texts, so that it comes once they show.
    static constexpr UINT AnnounceStateMessage = WM_APP + 23;

    // The controls it talks to; they belong to the child ring.
    PortComboBox* portList{};
    FloatStatic* converterField{};
    FloatStatic* firmwareField{};
    FloatStatic* serialField{};
    FloatStatic* outputField{};
    FloatStatic* probeField{};
    FloatStatic* calibrationField{};
    ComboBox* dampingList{};
    FloatEdit* offsetEdit{};
    FloatEdit* slopeEdit{};
    FloatEdit* depthEdit{};
    FloatEdit* minEdit{};
    FloatEdit* maxEdit{};
    FloatStatic* voltageField{};
    FloatStatic* valueField{};
    FloatStatic* ratioField{};
    CheckBox* readCheck{};
    PushButton* certificateButton{};
    StaticText* dueIcon{};
    StaticText* dueField{};
    StatusBar* statusBar{};
    // Made on first use; a child too, owned by the ring.
    TrendWindow* trendWindow{};
    HistoryWindow* historyWindow{};

    // The controls' places and font at the window's DPI; after the
    // controls in the members, so its font goes after their windows.
    ScaledLayout layout;
    // The demonstration transmitter, the port "Demo transmitter" of the
    // list; before the session, whose link it outlives. Its values last
    // while the tool runs.
    DemoTransmitter demo;
    // The session with the transmitter, and the link it owns; reset after
    // the native windows have gone, so that the port closes after them.
    std::unique_ptr<TransmitterSession> session;
    std::unique_ptr<CommunicationTrace> trace;
    UINT_PTR pollTimer{};
    std::string shownLive;  // what the status bar's live part shows
    // The state part's text last announced; none before the first.
    std::optional<std::string> announcedState;
    LiveValueRecording liveValues;
    // The service history.
    HistoryKeeper history;
    bool historyProblemPosted{};
    // Uploads to the team server while one is chosen; the server's one
    // message of this start, and one about unreadable settings.
    std::unique_ptr<HistoryUploader> uploader;
    // The history window's own connection to the team server, and when a
    // read of it was last given up on: the file is shown for a minute after.
    WatchedServerStore teamView{TeamViewLimit, [this] { OnTeamViewSilent(); }};
    std::optional<std::chrono::steady_clock::time_point> teamViewSilentAt;
    bool serverProblemShown{};
    std::string serverSettingsProblem;
    // The due state's inputs: the values the fields show, the policy's
    // intervals, the day it was told for, and its icon.
    std::optional<std::uint8_t> shownProbeType;
    std::optional<std::uint32_t> shownCalibrationDate;
    CalibrationPolicy policyInForce{DefaultPolicy()};
    CalendarDay dueToldOn{};
    HICON dueWarningIcon{};
    // What the polls read, for the trend window; fed also while it is hidden.
    TrendSeries voltageTrend;
    TrendSeries valueTrend;
    // The interface languages of View > Language, in its order, and the
    // user's setting as the program started with it or last wrote it.
    std::vector<InterfaceLanguage> languages;
    std::string languageSetting;
};
