// The main window's configuration backup: saving the device's
// configuration to a file, and loading a file back onto a device through
// the differences dialog.
#include "ui/main_window.h"

#include "framework/application.h"
#include "framework/combo_box.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/value_writes.h"
#include "ui/differences_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "core/local_time.h"
#include "ui/wide_text.h"
#include "version.h"

#include <string>
#include <vector>

namespace {

constexpr const char* SaveCaption = "Save configuration";
constexpr const char* LoadCaption = "Load configuration";
// Each entry is a label and its pattern, both ended by a zero character. The literal's own
// terminator follows the last written one, and that double zero ends the list.
constexpr const char* ConfigurationFilter = "VQ8 configuration (*.json)\0*.json\0All files (*.*)\0*.*\0";
constexpr const char* NothingWritten = "\n\nNothing was written to the transmitter.";

}  // namespace

// Reads the values from the device itself, not from the window's fields. The path is asked for
// only once the configuration is complete and savable, so a failed read never leaves the user
// choosing a file for nothing.
void MainWindow::SaveConfiguration() {
    ConfigurationFile file;
    const std::vector<ValueReadFailure> failed = ReadValues(session->Link(), SaveReads, file.device);
    if (!failed.empty()) {
        const std::string text = UnansweredReadsText(failed) + "\n\nNothing was saved.";
        WideMessageBox(handle, text, SaveCaption, MB_ICONERROR | MB_OK);
        return;
    }
    // A result here is the reason for refusing; an empty optional lets the save go on.
    if (const std::optional<std::string> why = UnsavableValue(file.device)) {
        const std::string text = "The configuration cannot be saved: " + *why + ".";
        WideMessageBox(handle, text, SaveCaption, MB_ICONERROR | MB_OK);
        return;
    }
    // One time stamp serves both the file's content and its suggested name, so the two agree even
    // when midnight passes in between.
    const TimeStamp now = LocalTimeNow();
    file.toolVersion = VQ8_VERSION_TEXT;
    file.savedAt = TimeText(now);
    FileChoice choice{nullptr, ConfigurationFilter, "json",
                      "VQ8 " + std::to_string(file.device.serialNumber) + " " + DayText(now) + ".json"};
    const std::optional<ChosenFile> chosen = AskSavePath(handle, choice);
    if (!chosen) return;
    // The optional carries the error text, so a successful save ends without a message.
    if (const std::optional<std::string> error = ReplaceFileContent(chosen->path, ConfigurationJson(file))) {
        const std::string text = chosen->name + ": the file could not be written: " + *error + "\n\nNothing was saved.";
        WideMessageBox(handle, text, SaveCaption, MB_ICONERROR | MB_OK);
    }
}

// The file is read and checked in full before the device is asked for anything, and the device is
// read before the dialog opens. Every early return therefore comes before the first write.
void MainWindow::LoadConfiguration() {
    FileChoice choice{nullptr, ConfigurationFilter, "json", ""};
    const std::optional<ChosenFile> opened = AskOpenPath(handle, choice);
    if (!opened) return;
    const FileContent content = ReadSmallFile(opened->path, MaxConfigurationFileSize);
    if (!content.opened) {
        const std::string text = opened->name + ": the file cannot be opened: " + content.error + NothingWritten;
        WideMessageBox(handle, text, LoadCaption, MB_ICONERROR | MB_OK);
        return;
    }
    // Text over the size limit is not parsed. It becomes a reading without a file, so both kinds
    // of bad file take the same error path below.
    const ConfigurationReading reading =
        content.tooLarge ? ConfigurationReading{std::nullopt, FileTooLarge()} : ReadConfiguration(content.text);
    if (!reading.file) {
        const std::string text = FileProblemText(opened->name, reading.problem) + NothingWritten;
        WideMessageBox(handle, text, LoadCaption, MB_ICONERROR | MB_OK);
        return;
    }
    // A reference into the reading, which has to stay alive until the writes are done.
    const DeviceConfiguration& wanted = reading.file->device;
    DeviceConfiguration device;
    const std::vector<ValueReadFailure> failed = ReadValues(session->Link(), LoadReads, device);
    if (!failed.empty()) {
        const std::string text = UnansweredReadsText(failed) + NothingWritten;
        WideMessageBox(handle, text, LoadCaption, MB_ICONERROR | MB_OK);
        return;
    }
    const std::vector<ValueDifference> differences = Differences(device, wanted);
    if (differences.empty()) {
        WideMessageBox(handle, "The transmitter holds every value of the file already.\n\nNothing was written.",
                       LoadCaption, MB_ICONINFORMATION | MB_OK);
        return;
    }
    const std::string source = "saved " + reading.file->savedAt;
    // A differing serial number only changes the note; the values can still be loaded.
    const std::string note =
        wanted.serialNumber != device.serialNumber
            ? "This file comes from another transmitter: serial number " + std::to_string(wanted.serialNumber) +
                  ", " + source + ". This transmitter is " + std::to_string(device.serialNumber) + "."
            : "This file comes from this transmitter (serial number " + std::to_string(device.serialNumber) + "), " +
                  source + ".";
    // Handed to the dialog by reference and read after IDOK: one tick for each row of the
    // differences, in the same order.
    std::vector<bool> chosen;
    if (theApplication->RunModalDialog(new DifferencesDialog(this, differences, note, chosen)) != IDOK) return;
    WriteChosenValues(differences, chosen, wanted, device);
}

void MainWindow::WriteChosenValues(const std::vector<ValueDifference>& differences, const std::vector<bool>& chosen,
                                   const DeviceConfiguration& wanted, const DeviceConfiguration& device) {
    std::vector<const char*> written;
    std::vector<const char*> refused;
    // The writes' events in one commit, before the message says what was written.
    KeepAction([&] {
        // Bounded by the shorter of the two lists: with three differences and an empty tick list,
        // nothing is written and the message says that no value was ticked.
        for (std::size_t row = 0; row < differences.size() && row < chosen.size(); ++row) {
            if (!chosen[row]) continue;
            // An unconfirmed value does not end the loop; the ticked rows after it are still
            // tried.
            const bool confirmed = WriteLoadedValue(differences[row].value, wanted, device);
            (confirmed ? written : refused).push_back(differences[row].name);
        }
    });
    std::string text;
    if (written.empty() && refused.empty()) text = "No value was ticked.\n\nNothing was written.";
    if (!written.empty()) text = "Written to the transmitter: " + NameList(written) + ".";
    if (!refused.empty()) {
        if (!text.empty()) text += "\n";
        text += "Not confirmed by the transmitter: " + NameList(refused) + ".";
    }
    // One unconfirmed value is enough for the error icon, even when others were written: two
    // written and one refused give both sentences under it.
    const UINT icon = refused.empty() ? MB_ICONINFORMATION : MB_ICONERROR;
    WideMessageBox(handle, text, LoadCaption, icon | MB_OK);
}

// Writes one value and returns whether the transmitter confirmed it. The device argument holds the
// values read before the dialog opened and supplies the old value for the history.
bool MainWindow::WriteLoadedValue(WritableValue value, const DeviceConfiguration& wanted,
                                  const DeviceConfiguration& device) {
    DeviceConfiguration echoed;
    const WriteOutcome outcome = ::WriteValue(session->Link(), value, wanted, echoed);
    // The facts point at the wanted and echoed configurations instead of copying them, so they
    // must be used before this call returns.
    WriteFacts facts{value, &wanted, WritableValueText(value, device), outcome.confirmed, &echoed, {}};
    if (!outcome.confirmed) facts.failure = WriteFailureOf(outcome.failure);
    // Comes before the test of the outcome, so an unconfirmed write is handed on for keeping too,
    // with its failure.
    KeepWrite(facts, WriteSource::LoadConfiguration);
    if (!outcome.confirmed) return false;
    // The session is given what the transmitter echoed, not what the file asked for.
    session->Confirm(value, echoed);
    return true;
}
