#pragma once

#include "framework/scaled_layout.h"
#include "framework/window.h"
#include "core/calibration_due.h"
#include "history/history_view.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AgeingChart;
class CheckBox;
class EditField;
class HistoryKeeper;
class ListView;
class PushButton;
class StaticText;

// The service history (View > History): the transmitters seen with when
// each is due by the plant's policy (only the due and overdue ones when
// asked) and, for the one selected, its visits, writes and calibrations
// newest first with the policy's changes among them, both sortable by a
// click on a column; the details of the selected event; the probe's ageing
// for a pH transmitter; the export of one transmitter or all, the
// certificate of a calibration, and a calibration found by its
// certificate's number. Read afresh each time it is shown;
// closing it hides it. Its sizes are of the 96-DPI design, laid out at its
// owner's DPI and again when it moves to a monitor of another DPI.
// Where the window reads: the team's server while it is reachable, else
// this PC's file (null when none can be used), and the line that says which.
struct HistorySource {
    HistoryStore* store{};
    std::string line;
};

class HistoryWindow : public Window {
public:
    // `source`, asked at each reading, names the store; by default the keeper's file.
    HistoryWindow(WindowObject* parentObject, HistoryKeeper& keeper, int dpi,
                  std::function<HistorySource()> source = {});
    // Destroys the native window before the layout's font goes.
    ~HistoryWindow() override;

    const char* ClassName() override;
    void FillClassInfo(WNDCLASSW& classInfo) override;
    // Called for every message: the lists' notifications, grey statics, a new DPI.
    void HandleMessage(MessageRecord& rec) override;
    // Called when a button of the window is pressed.
    void OnChildNotify(MessageRecord& rec, int childId) override;
    // Called when the window is closed: it hides.
    void OnWmClose(MessageRecord& rec) override;
    // Called for Enter and Escape, which the key navigation sends as IDOK
    // and IDCANCEL: Escape hides the window as its close box does.
    void OnCommand(MessageRecord& rec, int command) override;
    void OnCreated() override;

    // Reads the history afresh and shows the window in front, on the
    // transmitter `serial` (the demonstration transmitter's row of it when
    // `demonstration`) when it is in the list.
    void Present(std::optional<std::int32_t> serial, bool demonstration = false);
    // Reads the history afresh, keeping the selected transmitter.
    void Refresh();

    static constexpr int StatusLineId = 110;
    static constexpr int TransmitterListId = 101;
    static constexpr int EventListId = 102;
    static constexpr int DetailsId = 103;
    static constexpr int AgeingChartId = 104;
    static constexpr int AgeingTextId = 105;
    static constexpr int ExportButtonId = 106;
    static constexpr int AllTransmittersId = 107;
    static constexpr int CertificateButtonId = 108;
    static constexpr int OnlyDueId = 109;
    static constexpr int CertificateSearchId = 111;
    static constexpr int FindCertificateId = 112;
    static constexpr int SearchResultId = 113;
    static constexpr int ShowDemonstrationsId = 114;

private:
    // The rows of a list and their order on the screen: row `order[r]` of
    // `cells` shows as list row r, sorted by `column` (-1: as read). The
    // column `keyedColumn` sorts by `keys`, one per row, not by its text.
    struct Rows {
        std::vector<std::vector<std::string>> cells;
        std::vector<std::size_t> order;
        int column{-1};
        bool upwards{true};
        int keyedColumn{-1};
        std::vector<long> keys;
    };

    // Called when a list notifies: a selection changed, a column was clicked.
    void OnListNotify(MessageRecord& rec);
    // Sorts the transmitters' list or the events' by `column`, as a click on
    // its header does: the other way when it is sorted by it already.
    void SortList(bool transmittersList, int column);
    // Called when a list's context menu is asked for (the Apps key,
    // Shift+F10, a right click): the columns to sort by, with their
    // mnemonics 1 to 9 (ui/history_window_sort_menu.cpp).
    void OnContextMenu(MessageRecord& rec);
    // Called when the window has moved to a monitor of another DPI.
    void OnDpiChanged(MessageRecord& rec);
    // The font, the places, the columns' widths and the client size for
    // `dpi` at its layout DPI, as large as fits the screen (ApplyLayout: at `layoutDpi`).
    void ApplyDpi(int dpi);
    void ApplyLayout(int dpi, int layoutDpi);

    // Reads the transmitters (the demonstration transmitter's too while
    // "Show demonstrations" is ticked) and selects the one with `serial`
    // and the mark `demonstration` (or the one without a serial number of
    // the visit at `visitUtc`), else the first.
    void ReadTransmitters(std::optional<std::int32_t> serial, std::optional<std::string> visitUtc,
                          bool demonstration = false);
    // Shows the selected transmitter's events and ageing.
    void ShowTransmitter();
    void ShowEvent();
    void ShowAgeing();
    void UpdateButtons();
    // Fills `list` from `rows` in their order; for Sort `numeric` tells which columns sort as numbers.
    static void Fill(ListView& list, const Rows& rows);
    static void Sort(Rows& rows, int column, bool (*numeric)(std::size_t));
    // Sorts the rows shown in `list` by `column`, the selected one kept selected.
    static void SortShown(ListView& list, Rows& rows, int column, bool (*numeric)(std::size_t));
    // The selected row's index into its Rows' cells, or none.
    static std::optional<std::size_t> Selected(const ListView& list, const Rows& rows);

    // The buttons (ui/history_window_actions.cpp).
    void Export();
    void Certificate();
    // Find: the calibration whose certificate has the number typed, selected with its transmitter.
    void FindCertificate();
    // Selects the calibration with this event id among the events shown.
    bool SelectCalibration(const std::string& eventId);
    // Why the history cannot be used, for the status line.
    std::string UnusableText() const;

    HistoryKeeper& history;
    std::function<HistorySource()> source;
    // The store of the last reading.
    HistoryStore* store{};
    ScaledLayout layout;
    int createdDpi{};

    std::vector<TransmitterSummary> transmitters;
    // Each transmitter's due state, by the policy in force at the reading.
    std::vector<CalibrationDue> dues;
    Rows transmitterRows;
    std::vector<PolicyChangeEvent> policyChanges;
    TransmitterEvents events;
    std::vector<HistoryLine> lines;
    Rows eventRows;
    // The lists are being filled: their selections' changes are the window's own.
    bool filling{};

    StaticText* statusLine{};
    ListView* transmitterList{};
    ListView* eventList{};
    EditField* details{};
    AgeingChart* ageingChart{};
    StaticText* ageingText{};
    PushButton* exportButton{};
    CheckBox* allTransmitters{};
    PushButton* certificateButton{};
    CheckBox* onlyDue{};
    EditField* certificateSearch{};
    PushButton* findButton{};
    StaticText* searchResult{};
    CheckBox* showDemonstrations{};
};
