#include "ui/history_window.h"

#include "framework/check_box.h"
#include "framework/dpi_scale.h"
#include "framework/edit_field.h"
#include "framework/list_view.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "core/local_time.h"
#include "history/history_keeper.h"
#include "ui/ageing_chart.h"
#include "ui/light_grey.h"
#include "ui/wide_text.h"

#include <algorithm>
#include <numeric>

namespace {

// The client area of the 96-DPI design.
constexpr int DesignWidth = 780;
constexpr int DesignHeight = 556;

struct Column {
    const char* title;
    int width;  // of the 96-DPI design
};
constexpr Column TransmitterColumnsShown[TransmitterColumns] = {
    {"Serial number", 90}, {"Identity", 80},  {"Probe type", 70}, {"Last visit", 130},
    {"Last calibration", 130}, {"Age in days", 80}, {"Visits", 60},
};
constexpr Column EventColumns[] = {
    {"Time", 125}, {"Event", 75}, {"What", 260}, {"User", 80}, {"Port", 60},
};

constexpr std::uint32_t DetailsStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
constexpr const char* NoAgeing = "no ageing figure: needs two two-point pH calibrations";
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

HistoryWindow::HistoryWindow(WindowObject* parentObject, HistoryKeeper& keeper, int dpi)
    : Window(parentObject, "History"), history(keeper), createdDpi(dpi) {
    // A top-level window of its own, owned by the main window.
    SetStyle(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    SetSize(Scaled(DesignWidth, dpi), Scaled(DesignHeight, dpi));
    statusLine = new StaticText(this, "", 8, 8, 764, 18, StatusLineId, 0);
    statusLine->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX);
    new StaticText(this, "Transmitters", 8, 32, 200, 18, 0, 0);
    transmitterList = new ListView(this, 8, 50, 764, 122, TransmitterListId);
    new StaticText(this, "Events, newest first", 8, 180, 300, 18, 0, 0);
    eventList = new ListView(this, 8, 198, 470, 208, EventListId);
    new StaticText(this, "Details", 486, 180, 200, 18, 0, 0);
    details = new EditField(this, "", 486, 198, 286, 208, DetailsId, 0, true);
    details->SetStyle(DetailsStyle);
    ageingChart = new AgeingChart(this, AgeingChartId);
    ageingChart->SetDesignPlace(8, 414, 470, 112);
    ageingText = new StaticText(this, "", 8, 530, 470, 18, AgeingTextId, 0);
    ageingText->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX);
    allTransmitters = new CheckBox(this, "All transmitters", 486, 416, 160, 20, AllTransmittersId);
    exportButton = new PushButton(this, "Export...", 486, 442, 100, 24, ExportButtonId);
    certificateButton = new PushButton(this, "Certificate...", 596, 442, 110, 24, CertificateButtonId);
}

HistoryWindow::~HistoryWindow() {
    DestroyNativeWindow();
}

const char* HistoryWindow::ClassName() {
    return "Vq8HistoryWindow";
}

void HistoryWindow::FillClassInfo(WNDCLASSA& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hbrBackground = LightGreyBrush();
}

void HistoryWindow::HandleMessage(MessageRecord& rec) {
    if (rec.message == WM_CTLCOLORSTATIC || rec.message == WM_CTLCOLORBTN) {
        AnswerLightGrey(rec);
        return;
    }
    if (rec.message == WM_NOTIFY) {
        OnListNotify(rec);
        return;
    }
    if (rec.message == WM_DPICHANGED) {
        OnDpiChanged(rec);
        return;
    }
    Window::HandleMessage(rec);
}

void HistoryWindow::OnCreated() {
    Window::OnCreated();
    for (const Column& column : TransmitterColumnsShown) transmitterList->AddColumn(column.title, column.width);
    for (const Column& column : EventColumns) eventList->AddColumn(column.title, column.width);
    ApplyDpi(createdDpi);
}

void HistoryWindow::OnWmClose(MessageRecord&) {
    Show(SW_HIDE);
}

void HistoryWindow::OnChildNotify(MessageRecord& rec, int childId) {
    const int code = HIWORD(rec.wParam);
    if (code != BN_CLICKED) return Window::OnChildNotify(rec, childId);
    switch (childId) {
    case ExportButtonId: Export(); return;
    case CertificateButtonId: Certificate(); return;
    case AllTransmittersId: UpdateButtons(); return;
    default: Window::OnChildNotify(rec, childId);
    }
}

void HistoryWindow::OnListNotify(MessageRecord& rec) {
    rec.result = 0;
    const auto* header = reinterpret_cast<const NMHDR*>(rec.lParam);
    if (header == nullptr) return;
    const auto* view = reinterpret_cast<const NMLISTVIEW*>(rec.lParam);
    const bool fromTransmitters = header->idFrom == TransmitterListId;
    if (!fromTransmitters && header->idFrom != EventListId) return;
    if (header->code == LVN_COLUMNCLICK) {
        filling = true;
        if (fromTransmitters) {
            const std::optional<std::size_t> kept = Selected(*transmitterList, transmitterRows);
            Sort(transmitterRows, view->iSubItem, NumericTransmitterColumn);
            Fill(*transmitterList, transmitterRows);
            const auto row = std::find(transmitterRows.order.begin(), transmitterRows.order.end(), kept.value_or(NoRow));
            if (row != transmitterRows.order.end()) {
                transmitterList->SelectRow(static_cast<int>(row - transmitterRows.order.begin()));
            }
        } else {
            const std::optional<std::size_t> kept = Selected(*eventList, eventRows);
            Sort(eventRows, view->iSubItem, NoNumbers);
            Fill(*eventList, eventRows);
            const auto row = std::find(eventRows.order.begin(), eventRows.order.end(), kept.value_or(NoRow));
            if (row != eventRows.order.end()) eventList->SelectRow(static_cast<int>(row - eventRows.order.begin()));
        }
        filling = false;
        UpdateButtons();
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

void HistoryWindow::OnDpiChanged(MessageRecord& rec) {
    rec.result = 0;
    const int dpi = LowWord(rec.wParam);
    // The system always suggests a rectangle; a message without one or with no DPI changes nothing.
    if (rec.lParam == 0 || dpi <= 0) return;
    const RECT& suggested = *reinterpret_cast<const RECT*>(rec.lParam);
    SetWindowPos(handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
}

void HistoryWindow::ApplyDpi(int dpi) {
    layout.Apply(*this, dpi);
    ageingChart->SetDpi(dpi);
    for (std::size_t column = 0; column < TransmitterColumns; ++column) {
        transmitterList->SetColumnWidth(static_cast<int>(column), layout.Scale(TransmitterColumnsShown[column].width));
    }
    for (std::size_t column = 0; column < std::size(EventColumns); ++column) {
        eventList->SetColumnWidth(static_cast<int>(column), layout.Scale(EventColumns[column].width));
    }
    // The design's client area at this DPI, whatever the frame adds.
    RECT client{};
    GetClientRect(handle, &client);
    const int widthGrowth = layout.Scale(DesignWidth) - client.right;
    const int heightGrowth = layout.Scale(DesignHeight) - client.bottom;
    if (widthGrowth == 0 && heightGrowth == 0) return;
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    SetWindowPos(handle, nullptr, 0, 0, bounds.right - bounds.left + widthGrowth,
                 bounds.bottom - bounds.top + heightGrowth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HistoryWindow::Present(std::optional<std::int32_t> serial) {
    ReadTransmitters(serial, std::nullopt);
    Show(IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
}

void HistoryWindow::Refresh() {
    const std::optional<std::size_t> kept = Selected(*transmitterList, transmitterRows);
    if (!kept) return ReadTransmitters(std::nullopt, std::nullopt);
    const TransmitterSummary& transmitter = transmitters[*kept];
    // One without a serial number is its visit, found by its time.
    if (transmitter.serialNumber) return ReadTransmitters(transmitter.serialNumber, std::nullopt);
    ReadTransmitters(std::nullopt, transmitter.lastVisitUtc);
}

void HistoryWindow::ReadTransmitters(std::optional<std::int32_t> serial, std::optional<std::string> visitUtc) {
    filling = true;
    HistoryStore* store = history.Store();
    transmitters = store != nullptr ? store->Transmitters() : std::vector<TransmitterSummary>();
    SetWideText(statusLine->handle, store != nullptr ? history.StatusText() : UnusableText());
    const CalendarDay today = Today();
    const int column = transmitterRows.column;
    const bool upwards = transmitterRows.upwards;
    transmitterRows = Rows{};
    for (const TransmitterSummary& transmitter : transmitters) {
        transmitterRows.cells.push_back(TransmitterCells(transmitter, today));
    }
    transmitterRows.order.resize(transmitters.size());
    std::iota(transmitterRows.order.begin(), transmitterRows.order.end(), std::size_t{0});
    // The order the technician chose stays.
    if (column >= 0) {
        Sort(transmitterRows, column, NumericTransmitterColumn);
        if (!upwards) Sort(transmitterRows, column, NumericTransmitterColumn);
    }
    Fill(*transmitterList, transmitterRows);
    int chosen = transmitters.empty() ? -1 : 0;
    for (std::size_t row = 0; row < transmitterRows.order.size(); ++row) {
        const std::size_t index = transmitterRows.order[row];
        const TransmitterSummary& transmitter = transmitters[index];
        const bool wanted = serial ? transmitter.serialNumber == serial
                                   : visitUtc && !transmitter.serialNumber && transmitter.lastVisitUtc == *visitUtc;
        if (wanted) chosen = static_cast<int>(row);
    }
    transmitterList->SelectRow(chosen);
    filling = false;
    ShowTransmitter();
}

void HistoryWindow::ShowTransmitter() {
    const std::optional<std::size_t> index = Selected(*transmitterList, transmitterRows);
    HistoryStore* store = history.Store();
    events = index && store != nullptr ? HistoryOf(*store, transmitters[*index]) : TransmitterEvents{};
    lines = HistoryLines(events);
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
        SetWideText(ageingText->handle, NoAgeing);
        return;
    }
    const AgeingFit fit = FitAgeing(slopes);
    SetWideText(ageingText->handle, AgeingText(fit));
    ageingChart->ShowSlopes(std::move(slopes), fit);
    ageingChart->Show(SW_SHOW);
}

void HistoryWindow::UpdateButtons() {
    const std::optional<std::size_t> event = Selected(*eventList, eventRows);
    const bool calibration = event && lines[*event].kind == HistoryEventKind::Calibration;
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
    std::stable_sort(rows.order.begin(), rows.order.end(), [&rows, at, numbers, upwards](std::size_t a, std::size_t b) {
        const std::string& left = rows.cells[a][at];
        const std::string& right = rows.cells[b][at];
        // An empty cell stays at the end both ways.
        if (left.empty() != right.empty()) return right.empty();
        return upwards ? CellBefore(left, right, numbers) : CellBefore(right, left, numbers);
    });
}

std::optional<std::size_t> HistoryWindow::Selected(const ListView& list, const Rows& rows) {
    const int row = list.SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.order.size()) return std::nullopt;
    return rows.order[static_cast<std::size_t>(row)];
}
