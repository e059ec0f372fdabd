// The history window's lists: the transmitters and the selected one's
// events read from the store, shown in the order of a clicked column, and
// what a selection shows (the details, the ageing, the buttons' state).
#include "ui/history_window.h"

#include "framework/check_box.h"
#include "framework/edit_field.h"
#include "framework/list_view.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "core/local_time.h"
#include "history/history_keeper.h"
#include "history/policy_history.h"
#include "history/transmitter_due.h"
#include "ui/ageing_chart.h"
#include "ui/wide_text.h"
#include "language/translation.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr const char* NoAgeing = TrNoop("no ageing figure: needs two two-point pH calibrations");
constexpr std::uint8_t PhProbe = 0;
constexpr std::size_t NoRow = ~std::size_t{0};

bool NoNumbers(std::size_t) {
    return false;
}

void SetWideText(HWND window, const std::string& text) {
    const std::optional<std::wstring> wide = Utf16FromUtf8(text);
    SetWindowTextW(window, wide ? wide->c_str() : L"");
}

CalendarDay Today() {
    const TimeStamp now = LocalTimeNow();
    return {now.year, now.month, now.day};
}

}  // namespace

void HistoryWindow::OnListNotify(MessageRecord& rec) {
    rec.result = 0;
    const auto* header = reinterpret_cast<const NMHDR*>(rec.lParam);
    if (header == nullptr) return;
    const auto* view = reinterpret_cast<const NMLISTVIEW*>(rec.lParam);
    const bool fromTransmitters = header->idFrom == TransmitterListId;
    if (!fromTransmitters && header->idFrom != EventListId) return;
    if (header->code == LVN_COLUMNCLICK) {
        SortList(fromTransmitters, view->iSubItem);
        return;
    }
    // A row gained or lost the selection, by the technician's hand.
    if (header->code == LVN_ITEMCHANGED && !filling && (view->uChanged & LVIF_STATE) != 0 &&
        ((view->uOldState ^ view->uNewState) & LVIS_SELECTED) != 0) {
        if (fromTransmitters) {
            ShowTransmitter();
        } else {
            ShowEvent();
        }
    }
}

void HistoryWindow::SortList(bool transmittersList, int column) {
    filling = true;
    if (transmittersList) {
        SortShown(*transmitterList, transmitterRows, column, NumericTransmitterColumn);
    } else {
        SortShown(*eventList, eventRows, column, NoNumbers);
    }
    filling = false;
    UpdateButtons();
}

void HistoryWindow::Present(std::optional<std::int32_t> serial, bool demonstration) {
    ReadTransmitters(serial, std::nullopt, demonstration);
    Show(IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
}

void HistoryWindow::Refresh() {
    const std::optional<std::size_t> kept = Selected(*transmitterList, transmitterRows);
    if (!kept) return ReadTransmitters(std::nullopt, std::nullopt);
    const TransmitterSummary& transmitter = transmitters[*kept];
    // One without a serial number is its visit, found by its time.
    if (transmitter.serialNumber) {
        return ReadTransmitters(transmitter.serialNumber, std::nullopt, transmitter.demonstration);
    }
    ReadTransmitters(std::nullopt, transmitter.lastVisitUtc, transmitter.demonstration);
}

void HistoryWindow::ReadTransmitters(std::optional<std::int32_t> serial, std::optional<std::string> visitUtc,
                                     bool demonstration) {
    filling = true;
    const HistorySource from = source ? source() : HistorySource{history.Store(), history.StatusText()};
    store = from.store;
    const Demonstrations shown =
        showDemonstrations->GetCheckState() == BST_CHECKED ? Demonstrations::Shown : Demonstrations::Hidden;
    transmitters = store != nullptr ? TransmittersShown(*store, shown) : std::vector<TransmitterSummary>();
    policyChanges = store != nullptr ? store->PolicyChanges() : std::vector<PolicyChangeEvent>();
    const CalibrationPolicy policy = store != nullptr ? CurrentPolicy(*store).inForce.policy : DefaultPolicy();
    SetWideText(statusLine->handle, store != nullptr ? from.line : UnusableText());
    const CalendarDay today = Today();
    const int column = transmitterRows.column;
    const bool upwards = transmitterRows.upwards;
    const bool onlyDueShown = onlyDue->GetCheckState() == BST_CHECKED;
    transmitterRows = Rows{};
    transmitterRows.keyedColumn = static_cast<int>(TransmitterColumns);
    dues.clear();
    for (std::size_t index = 0; index < transmitters.size(); ++index) {
        const TransmitterSummary& transmitter = transmitters[index];
        std::vector<std::string> cells = TransmitterCells(transmitter, today);
        // A serial-less visit is no one transmitter to call back: never due.
        const CalibrationDue due = transmitter.serialNumber && store != nullptr
                                       ? DueOfTransmitter(transmitter, EventsOf(*store, transmitter), policy, today).due
                                       : CalibrationDue{};
        cells.push_back(transmitter.serialNumber ? DueText(due) : std::string());
        transmitterRows.cells.push_back(std::move(cells));
        transmitterRows.keys.push_back(DueSortKey(due));
        dues.push_back(due);
        if (!onlyDueShown || (transmitter.serialNumber && DueWithin(due, 0))) transmitterRows.order.push_back(index);
    }
    // The order the technician chose stays.
    if (column >= 0) {
        Sort(transmitterRows, column, NumericTransmitterColumn);
        if (!upwards) Sort(transmitterRows, column, NumericTransmitterColumn);
    }
    Fill(*transmitterList, transmitterRows);
    int chosen = transmitterRows.order.empty() ? -1 : 0;
    for (std::size_t row = 0; row < transmitterRows.order.size(); ++row) {
        const std::size_t index = transmitterRows.order[row];
        const TransmitterSummary& transmitter = transmitters[index];
        const bool wanted = transmitter.demonstration == demonstration &&
                            (serial ? transmitter.serialNumber == serial
                                    : visitUtc && !transmitter.serialNumber && transmitter.lastVisitUtc == *visitUtc);
        if (wanted) chosen = static_cast<int>(row);
    }
    transmitterList->SelectRow(chosen);
    filling = false;
    ShowTransmitter();
}

void HistoryWindow::ShowTransmitter() {
    const std::optional<std::size_t> index = Selected(*transmitterList, transmitterRows);
    events = index && store != nullptr ? HistoryOf(*store, transmitters[*index]) : TransmitterEvents{};
    lines = HistoryLinesWithPolicy(events, policyChanges);
    filling = true;
    eventRows = Rows{};
    for (const HistoryLine& line : lines) eventRows.cells.push_back({line.time, line.event, line.what, line.user, line.port});
    eventRows.order.resize(lines.size());
    std::iota(eventRows.order.begin(), eventRows.order.end(), std::size_t{0});
    Fill(*eventList, eventRows);
    filling = false;
    ShowEvent();
    ShowAgeing();
}

void HistoryWindow::ShowEvent() {
    const std::optional<std::size_t> index = Selected(*eventList, eventRows);
    std::string text;
    if (index) {
        const HistoryLine& line = lines[*index];
        if (line.policyChange) {
            SetWideText(details->handle, PolicyChangeDetails(policyChanges[line.index]));
            UpdateButtons();
            return;
        }
        switch (line.kind) {
        case HistoryEventKind::Visit: {
            // The visits are newest first: the one before is the next in the list.
            const std::size_t before = line.index + 1;
            text = VisitDetails(events.visits[line.index], before < events.visits.size() ? &events.visits[before] : nullptr);
            break;
        }
        case HistoryEventKind::Write: text = WriteDetails(events.writes[line.index]); break;
        case HistoryEventKind::Calibration: text = CalibrationDetails(events.calibrations[line.index]); break;
        }
    }
    SetWideText(details->handle, text);
    UpdateButtons();
}

void HistoryWindow::ShowAgeing() {
    const std::optional<std::size_t> index = Selected(*transmitterList, transmitterRows);
    const bool ph = index && transmitters[*index].probeType == PhProbe;
    std::vector<SlopeOnDay> slopes = ph ? AgeingSlopes(events.calibrations) : std::vector<SlopeOnDay>();
    if (slopes.size() < 2) {
        ageingChart->ShowSlopes({}, AgeingFit{});
        ageingChart->Show(SW_HIDE);
        SetWideText(ageingText->handle, Tr(NoAgeing));
        return;
    }
    const AgeingFit fit = FitAgeing(slopes);
    SetWideText(ageingText->handle, AgeingText(fit));
    ageingChart->ShowSlopes(std::move(slopes), fit);
    ageingChart->Show(SW_SHOW);
}

void HistoryWindow::UpdateButtons() {
    const std::optional<std::size_t> event = Selected(*eventList, eventRows);
    const bool calibration =
        event && !lines[*event].policyChange && lines[*event].kind == HistoryEventKind::Calibration;
    EnableWindow(certificateButton->handle, calibration ? TRUE : FALSE);
    const bool some = allTransmitters->GetCheckState() == BST_CHECKED ? !transmitters.empty()
                                                                      : Selected(*transmitterList, transmitterRows).has_value();
    EnableWindow(exportButton->handle, some ? TRUE : FALSE);
}

void HistoryWindow::Fill(ListView& list, const Rows& rows) {
    SendMessageW(list.handle, WM_SETREDRAW, FALSE, 0);
    list.Clear();
    for (std::size_t index : rows.order) {
        const std::vector<std::string>& cells = rows.cells[index];
        const int row = list.AddRow(cells.empty() ? std::string() : cells[0]);
        for (std::size_t column = 1; column < cells.size(); ++column) {
            list.SetCell(row, static_cast<int>(column), cells[column]);
        }
    }
    SendMessageW(list.handle, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list.handle, nullptr, TRUE);
}

void HistoryWindow::Sort(Rows& rows, int column, bool (*numeric)(std::size_t)) {
    if (column < 0) return;
    // The same column again turns the order round; another sorts upwards.
    rows.upwards = rows.column == column ? !rows.upwards : true;
    rows.column = column;
    const auto at = static_cast<std::size_t>(column);
    const bool numbers = numeric(at);
    const bool upwards = rows.upwards;
    const bool keyed = column == rows.keyedColumn;
    std::stable_sort(rows.order.begin(), rows.order.end(), [&rows, at, numbers, upwards, keyed](std::size_t a, std::size_t b) {
        const std::string& left = rows.cells[a][at];
        const std::string& right = rows.cells[b][at];
        // An empty cell stays at the end both ways.
        if (left.empty() != right.empty()) return right.empty();
        if (keyed) return upwards ? rows.keys[a] < rows.keys[b] : rows.keys[b] < rows.keys[a];
        return upwards ? CellBefore(left, right, numbers) : CellBefore(right, left, numbers);
    });
}

void HistoryWindow::SortShown(ListView& list, Rows& rows, int column, bool (*numeric)(std::size_t)) {
    const std::optional<std::size_t> kept = Selected(list, rows);
    Sort(rows, column, numeric);
    Fill(list, rows);
    const auto row = std::find(rows.order.begin(), rows.order.end(), kept.value_or(NoRow));
    if (row != rows.order.end()) list.SelectRow(static_cast<int>(row - rows.order.begin()));
}

std::optional<std::size_t> HistoryWindow::Selected(const ListView& list, const Rows& rows) {
    const int row = list.SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.order.size()) return std::nullopt;
    return rows.order[static_cast<std::size_t>(row)];
}
