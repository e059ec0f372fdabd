// The main window's records of the session: the calibrations written in
// this run, saved as CSV or JSON, and the log of live values.
#include "ui/main_window.h"

#include "core/calibration_record.h"
#include "core/time_stamp.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "core/local_time.h"
#include "ui/wide_text.h"
#include "version.h"

#include <string>

namespace {

constexpr const char* RecordsCaption = "Save calibration records";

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
        const std::string text = chosen->name + ": the file could not be written: " + *error + "\n\nNothing was saved.";
        WideMessageBox(handle, text, RecordsCaption, MB_ICONERROR | MB_OK);
    }
}

void MainWindow::RecordPoll(float millivolts, std::optional<float> value, std::optional<float> ratioPercent) {
    liveValues.Add(handle, millivolts, value, ratioPercent);
}
