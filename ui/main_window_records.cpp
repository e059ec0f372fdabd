// The main window's records of the session: the calibrations written in
// this run, saved as CSV or JSON, and the log of live values.
#include "ui/main_window.h"

#include "core/calibration_record.h"
#include "core/time_stamp.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "core/local_time.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "version.h"

#include <string>

namespace {

constexpr const char* RecordsCaption = TrNoop("Save calibration records");

}  // namespace

void MainWindow::SaveCalibrationRecords() {
    FileChoice choice = CsvOrJsonChoice(nullptr, "VQ8 calibrations " + DayText(LocalTimeNow()) + ".csv");
    const std::optional<ChosenFile> chosen = AskSavePath(handle, choice);
    if (!chosen) return;
    // The name's extension decides; without one, the chosen file type.
    const bool json = IsJsonChoice(*chosen, choice);
    const std::string content =
        json ? CalibrationRecordsJson(session->CalibrationRecords(), VQ8_VERSION_TEXT)
             : CalibrationRecordsCsv(session->CalibrationRecords());
    if (const std::optional<std::string> error = ReplaceFileContent(chosen->path, content)) {
        const std::string text = Formatted(Tr("%s: the file could not be written: %s"), chosen->name.c_str(), error->c_str()) +
                                 "\n\n" + Tr("Nothing was saved.");
        WideMessageBox(handle, text, Tr(RecordsCaption), MB_ICONERROR | MB_OK);
    }
}

void MainWindow::RecordPoll(float millivolts, std::optional<float> value, std::optional<float> ratioPercent) {
    liveValues.Add(handle, millivolts, value, ratioPercent);
}
