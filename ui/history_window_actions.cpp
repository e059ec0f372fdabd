// The history window's buttons: the export of the selected transmitter's
// history or all of it, as CSV or JSON, the certificate of the selected
// calibration and the search of one by its certificate's number; and the
// status line of a history that cannot be used.
#include "ui/history_window.h"

#include "framework/check_box.h"
#include "framework/list_view.h"
#include "core/certificate_number.h"
#include "core/formatted_text.h"
#include "core/local_time.h"
#include "core/time_stamp.h"
#include "core/value_text.h"
#include "history/history_export.h"
#include "history/history_keeper.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "framework/edit_field.h"
#include "framework/static_text.h"
#include "ui/certificate_dialog.h"
#include "ui/dialog_item_text.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "version.h"

#include <algorithm>

namespace {

constexpr const char* ExportCaption = TrNoop("Export history");

}  // namespace

void HistoryWindow::Export() {
    if (store == nullptr) return;
    std::vector<TransmitterSummary> chosen;
    // The proposed file's name stays English, as every file's does.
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
    if (!event || lines[*event].policyChange || lines[*event].kind != HistoryEventKind::Calibration) return;
    // Copied: a refresh while the dialogs are open replaces the list.
    const CalibrationEvent calibration = events.calibrations[lines[*event].index];
    const std::string number = calibration.place.eventId.empty() ? std::string() : CertificateNumber(calibration.place.eventId);
    const Organisation organisation = store != nullptr ? CurrentPolicy(*store).inForce.policy.organisation : Organisation{};
    MakeCertificateFile(this, calibration.record, number, organisation);
}

void HistoryWindow::FindCertificate() {
    if (store == nullptr) return;
    const std::string typed = DialogItemText(handle, CertificateSearchId);
    const std::optional<std::string> number = ReadCertificateNumber(typed);
    if (!number) {
        // TRANSLATORS: %s is an example of a certificate number.
        SetDialogItemText(handle, SearchResultId, Formatted(Tr("Not a certificate number: ten symbols such as %s"), "7Z3KQ-M41DX"));
        return;
    }
    // Each transmitter's calibrations, a serial-less visit's with its own events.
    for (std::size_t index = 0; index < transmitters.size(); ++index) {
        const TransmitterSummary transmitter = transmitters[index];
        const std::vector<CalibrationEvent> calibrations =
            transmitter.serialNumber ? store->Calibrations(transmitter.serialNumber) : HistoryOf(*store, transmitter).calibrations;
        for (const CalibrationEvent& calibration : calibrations) {
            if (!IsCertificateOf(*number, calibration)) continue;
            // A transmitter that "Only due and overdue" hides is shown again.
            const auto& order = transmitterRows.order;
            if (std::find(order.begin(), order.end(), index) == order.end()) onlyDue->SetCheckState(BST_UNCHECKED);
            ReadTransmitters(transmitter.serialNumber,
                             transmitter.serialNumber ? std::nullopt : std::optional<std::string>(transmitter.lastVisitUtc));
            SelectCalibration(calibration.place.eventId);
            const std::string when = LocalTimeText(calibration.place);
            SetDialogItemText(
                handle, SearchResultId,
                transmitter.serialNumber
                    // TRANSLATORS: the serial number, and the local date and time of the calibration.
                    ? Formatted(Tr("Found: transmitter %s, calibrated %s"), IntegerText(*transmitter.serialNumber).c_str(),
                                when.c_str())
                    : Formatted(Tr("Found: a serial-less transmitter, calibrated %s"), when.c_str()));
            return;
        }
    }
    SetDialogItemText(handle, SearchResultId,
                      Formatted(Tr("No calibration in this history has the certificate %s."), number->c_str()));
}

bool HistoryWindow::SelectCalibration(const std::string& eventId) {
    for (std::size_t row = 0; row < eventRows.order.size(); ++row) {
        const HistoryLine& line = lines[eventRows.order[row]];
        if (line.policyChange || line.kind != HistoryEventKind::Calibration) continue;
        if (events.calibrations[line.index].place.eventId != eventId) continue;
        filling = true;
        eventList->SelectRow(static_cast<int>(row));
        filling = false;
        ShowEvent();
        return true;
    }
    return false;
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
