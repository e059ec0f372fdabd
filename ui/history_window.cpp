// The history window: its controls, their places at a DPI, and the
// messages of its buttons and lists.
#include "ui/history_window.h"

#include "framework/check_box.h"
#include "framework/dpi_change.h"
#include "framework/dpi_scale.h"
#include "framework/screen_fit.h"
#include "framework/edit_field.h"
#include "framework/list_view.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "ui/accessible_names.h"
#include "ui/ageing_chart.h"
#include "ui/window_palette.h"
#include "language/translation.h"

#include <iterator>
#include <utility>

namespace {

// The client area of the 96-DPI design.
constexpr int DesignWidth = 910;
constexpr int DesignHeight = 556;

struct Column {
    const char* title;
    int width;  // of the 96-DPI design
};
// Wide enough for their headers and cells in Segoe UI, a fifth wider than Wine's Tahoma.
// TRANSLATORS: the history window's columns: each header as wide as its
// English (Serial number 100, Last visit 140, Visits 60, Due 130 pixels).
// The transmitters' cells (TransmitterCells), then when each is due.
constexpr Column TransmitterColumnsShown[TransmitterColumns + 1] = {
    {TrNoop("Serial number"), 100}, {TrNoop("Identity"), 80},
    {TrNoop("Probe type"), 80},     {TrNoop("Last visit"), 140},
    {TrNoop("Last calibration"), 140}, {TrNoop("Age in days"), 90},
    {TrNoop("Visits"), 60},         {TrNoop("Due"), 130},
};
constexpr Column EventColumns[] = {
    {TrNoop("Time"), 135}, {TrNoop("Event"), 80}, {TrNoop("What"), 260},
    {TrNoop("User"), 80},  {TrNoop("Port"), 60},
};

constexpr std::uint32_t DetailsStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

}  // namespace

HistoryWindow::HistoryWindow(WindowObject* parentObject, HistoryKeeper& keeper, int dpi,
                             std::function<HistorySource()> storeSource)
    : Window(parentObject, Tr("History")), history(keeper), source(std::move(storeSource)), createdDpi(dpi) {
    // A top-level window of its own, owned by the main window; Tab moves
    // between its lists and buttons.
    SetStyle(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EnableKeyboardHandling();
    SetSize(LayoutPixels(DesignWidth, LayoutDpiFor(dpi)), LayoutPixels(DesignHeight, LayoutDpiFor(dpi)));
    statusLine = new StaticText(this, "", 8, 8, 894, 18, StatusLineId, 0);
    // A long path loses its middle to "...", never the file's name or what follows it.
    statusLine->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX | SS_PATHELLIPSIS);
    // TRANSLATORS: the history window's labels, check box and buttons: their
    // & letters differ from each other (the window has no menu).
    new StaticText(this, Tr("&Transmitters"), 8, 32, 200, 18, 0, 0);
    transmitterList = new ListView(this, 8, 50, 894, 122, TransmitterListId);
    new StaticText(this, Tr("&Events"), 8, 180, 300, 18, 0, 0);
    eventList = new ListView(this, 8, 198, 470, 208, EventListId);
    new StaticText(this, Tr("&Details"), 486, 180, 200, 18, 0, 0);
    details = new EditField(this, "", 486, 198, 416, 208, DetailsId, 0, true);
    details->SetStyle(DetailsStyle);
    ageingChart = new AgeingChart(this, AgeingChartId);
    ageingChart->SetDesignPlace(8, 414, 470, 112);
    ageingText = new StaticText(this, "", 8, 530, 470, 18, AgeingTextId, 0);
    ageingText->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX);
    allTransmitters = new CheckBox(this, Tr("&All transmitters"), 486, 416, 160, 20, AllTransmittersId);
    exportButton = new PushButton(this, Tr("E&xport..."), 486, 442, 100, 24, ExportButtonId);
    certificateButton = new PushButton(this, Tr("&Certificate..."), 596, 442, 110, 24, CertificateButtonId);
    onlyDue = new CheckBox(this, Tr("Only d&ue and overdue"), 702, 29, 200, 20, OnlyDueId);
    new StaticText(this, Tr("Certificate &number"), 486, 478, 126, 18, 0, 0);
    certificateSearch = new EditField(this, "", 616, 474, 130, 22, CertificateSearchId, 0, false);
    findButton = new PushButton(this, Tr("&Find"), 752, 473, 90, 24, FindCertificateId);
    // Two lines: a long finding (or a language's longer words) wraps.
    searchResult = new StaticText(this, "", 486, 500, 416, 40, SearchResultId, 0);
    searchResult->SetStyle(StaticText::DefaultStyle | SS_NOPREFIX);
    showDemonstrations = new CheckBox(this, Tr("&Show demonstrations"), 656, 416, 180, 20, ShowDemonstrationsId);
    NameControls(*this, HistoryWindowNames);
}

HistoryWindow::~HistoryWindow() {
    DestroyNativeWindow();
}

const char* HistoryWindow::ClassName() {
    return "Vq8HistoryWindow";
}

void HistoryWindow::FillClassInfo(WNDCLASSW& classInfo) {
    Window::FillClassInfo(classInfo);
    classInfo.hbrBackground = SurfaceBrush();
}

void HistoryWindow::HandleMessage(MessageRecord& rec) {
    if (AnswerPaletteMessage(rec)) return;
    if (rec.message == WM_NOTIFY) {
        OnListNotify(rec);
        return;
    }
    if (rec.message == WM_DPICHANGED) {
        OnDpiChanged(rec);
        return;
    }
    // The text size: a new message font.
    if (rec.message == WM_SETTINGCHANGE && rec.wParam == SPI_SETNONCLIENTMETRICS) ApplyDpi(layout.Dpi());
    if (rec.message == WM_CONTEXTMENU) {
        OnContextMenu(rec);
        return;
    }
    Window::HandleMessage(rec);
}

void HistoryWindow::OnCreated() {
    Window::OnCreated();
    for (const Column& column : TransmitterColumnsShown) {
        transmitterList->AddColumn(Tr(column.title), column.width);
    }
    for (const Column& column : EventColumns) eventList->AddColumn(Tr(column.title), column.width);
    ApplyDpi(createdDpi);
}

void HistoryWindow::OnWmClose(MessageRecord&) {
    Show(SW_HIDE);
}

void HistoryWindow::OnCommand(MessageRecord& rec, int command) {
    if (command == IDCANCEL) {
        Show(SW_HIDE);
        return;
    }
    // Enter has nothing to do here; the main window's commands are not this window's.
    if (command == IDOK) return;
    Window::OnCommand(rec, command);
}

void HistoryWindow::OnChildNotify(MessageRecord& rec, int childId) {
    const int code = HIWORD(rec.wParam);
    if (code != BN_CLICKED) return Window::OnChildNotify(rec, childId);
    switch (childId) {
    case ExportButtonId: Export(); return;
    case CertificateButtonId: Certificate(); return;
    case AllTransmittersId: UpdateButtons(); return;
    case ShowDemonstrationsId: Refresh(); return;
    case OnlyDueId: Refresh(); return;
    case FindCertificateId: FindCertificate(); return;
    default: Window::OnChildNotify(rec, childId);
    }
}

void HistoryWindow::OnDpiChanged(MessageRecord& rec) {
    const std::optional<DpiChange> change = ReadDpiChange(rec);
    if (!change) return;
    MoveToSuggested(handle, *change);
    ApplyDpi(change->dpi);
}

void HistoryWindow::ApplyDpi(int dpi) {
    // Grown with its text, as large as fits the screen.
    const int wanted = LayoutDpiFor(dpi);
    int layoutDpi = wanted;
    for (int tries = 0; tries < 3; ++tries) {
        ApplyLayout(dpi, layoutDpi);
        const int fitting = LayoutDpiToFit(handle, SIZE{DesignWidth, DesignHeight}, 0, dpi, wanted);
        if (fitting == layoutDpi) break;
        layoutDpi = fitting;
    }
    KeepInWorkArea(handle);
}

void HistoryWindow::ApplyLayout(int dpi, int layoutDpi) {
    layout.Apply(*this, dpi, layoutDpi);
    ageingChart->SetDpi(layoutDpi);
    for (std::size_t column = 0; column < std::size(TransmitterColumnsShown); ++column) {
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
