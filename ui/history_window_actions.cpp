// The history window's buttons: the export of the selected transmitter's
// history or all of it, as CSV or JSON, and the certificate of the selected
// calibration; and the status line of a history that cannot be used.
#include "ui/history_window.h"

#include "framework/check_box.h"
#include "framework/list_view.h"
#include "core/local_time.h"
#include "core/time_stamp.h"
#include "core/value_text.h"
#include "history/history_export.h"
#include "history/history_keeper.h"
#include "history/sqlite_history_store.h"
#include "ui/certificate_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "version.h"

namespace {

constexpr const char* ExportCaption = TrNoop("Export history");

}  // namespace

void HistoryWindow::Export() {
    if (store == nullptr) return;
    std::vector<TransmitterSummary> chosen;
    std::string named = "all";
    if (allTransmitters->GetCheckState() == BST_CHECKED) {
        chosen = transmitters;
    } else if (const std::optional<std::size_t> index = Selected(*transmitterList, transmitterRows)) {
        chosen.push_back(transmitters[*index]);
        if (transmitters[*index].serialNumber) named = IntegerText(*transmitters[*index].serialNumber);
        if (!transmitters[*index].serialNumber) named = "without serial number";
    }
    if (chosen.empty()) return;
    // The proposed file's name stays English, as every file's does.
    FileChoice choice = CsvOrJsonChoice(Tr(ExportCaption), "VQ8 history " + named + " " + DayText(LocalTimeNow()) + ".csv");
    const std::optional<ChosenFile> file = AskSavePath(handle, choice);
    if (!file) return;
    // The name's extension decides; without one, the chosen file type.
    const bool json = IsJsonChoice(*file, choice);
    const std::string content = json ? HistoryJson(*store, chosen, VQ8_VERSION_TEXT) : HistoryCsv(*store, chosen);
    if (const std::optional<std::string> error = ReplaceFileContent(file->path, content)) {
        const std::string text = Formatted(Tr("%s: the file could not be written: %s"), file->name.c_str(), error->c_str()) +
                                 "\n\n" + Tr("Nothing was exported.");
        WideMessageBox(handle, text, Tr(ExportCaption), MB_ICONERROR | MB_OK);
    }
}

void HistoryWindow::Certificate() {
    const std::optional<std::size_t> event = Selected(*eventList, eventRows);
    if (!event || lines[*event].kind != HistoryEventKind::Calibration) return;
    // The record is copied: a refresh while the dialogs are open replaces the list.
    const CalibrationRecord record = events.calibrations[lines[*event].index].record;
    MakeCertificateFile(this, record);
}

std::string HistoryWindow::UnusableText() const {
    const std::string& path = history.Path();
    if (path.empty()) return Tr("No history: the system names no folder for it.");
    // The keeper refused the file and left it as it was; looked at again,
    // for reading alone (nothing made or written), the store says why.
    SqliteHistoryStore again;
    const HistoryResult result = again.OpenForReading(path);
    again.Close();
    const std::string why = result.ok ? std::string(Tr("it did not open")) : result.problem;
    // TRANSLATORS: the history file's path, and why it cannot be used.
    return Formatted(Tr("The history %s cannot be used: %s."), path.c_str(), why.c_str());
}
