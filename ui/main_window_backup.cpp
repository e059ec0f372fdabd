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
#include "language/translation.h"

#include <string>
#include <vector>

namespace {

constexpr const char* SaveCaption = TrNoop("Save configuration");
constexpr const char* LoadCaption = TrNoop("Load configuration");

std::string ConfigurationFilter() {
    return FileFilter({{Tr("VQ8 configuration (*.json)"), "*.json"}, {Tr("All files (*.*)"), "*.*"}});
}

// A message and what came of it, two paragraphs.
std::string Paragraphs(const std::string& first, const char* second) {
    return first + "\n\n" + second;
}

std::string NothingWritten(const std::string& text) {
    return Paragraphs(text, Tr("Nothing was written to the transmitter."));
}

std::string NothingSaved(const std::string& text) {
    return Paragraphs(text, Tr("Nothing was saved."));
}

// The values' names in the language in use, as a list.
std::string ShownNameList(const std::vector<const char*>& names) {
    std::vector<const char*> shown;
    shown.reserve(names.size());
    for (const char* name : names) shown.push_back(Tr(name));
    return NameList(shown);
}

}  // namespace

void MainWindow::SaveConfiguration() {
    ConfigurationFile file;
    const std::vector<ValueReadFailure> failed = ReadValues(session->Link(), SaveReads, file.device);
    if (!failed.empty()) {
        WideMessageBox(handle, NothingSaved(UnansweredReadsText(failed)), Tr(SaveCaption), MB_ICONERROR | MB_OK);
        return;
    }
    if (const std::optional<std::string> why = UnsavableValue(file.device)) {
        // TRANSLATORS: %s says which value cannot go into the file, and why.
        const std::string text = Formatted(Tr("The configuration cannot be saved: %s."), why->c_str());
        WideMessageBox(handle, text, Tr(SaveCaption), MB_ICONERROR | MB_OK);
        return;
    }
    const TimeStamp now = LocalTimeNow();
    file.toolVersion = VQ8_VERSION_TEXT;
    file.savedAt = TimeText(now);
    FileChoice choice{nullptr, ConfigurationFilter(), "json",
                      "VQ8 " + std::to_string(file.device.serialNumber) + " " + DayText(now) + ".json"};
    const std::optional<ChosenFile> chosen = AskSavePath(handle, choice);
    if (!chosen) return;
    if (const std::optional<std::string> error = ReplaceFileContent(chosen->path, ConfigurationJson(file))) {
        // TRANSLATORS: the file's path, and the system's reason.
        const std::string text = Formatted(Tr("%s: the file could not be written: %s"), chosen->name.c_str(), error->c_str());
        WideMessageBox(handle, NothingSaved(text), Tr(SaveCaption), MB_ICONERROR | MB_OK);
    }
}

void MainWindow::LoadConfiguration() {
    FileChoice choice{nullptr, ConfigurationFilter(), "json", ""};
    const std::optional<ChosenFile> opened = AskOpenPath(handle, choice);
    if (!opened) return;
    const FileContent content = ReadSmallFile(opened->path, MaxConfigurationFileSize);
    if (!content.opened) {
        // TRANSLATORS: the file's path, and the system's reason.
        const std::string text = Formatted(Tr("%s: the file cannot be opened: %s"), opened->name.c_str(), content.error.c_str());
        WideMessageBox(handle, NothingWritten(text), Tr(LoadCaption), MB_ICONERROR | MB_OK);
        return;
    }
    const ConfigurationReading reading =
        content.tooLarge ? ConfigurationReading{std::nullopt, FileTooLarge()} : ReadConfiguration(content.text);
    if (!reading.file) {
        WideMessageBox(handle, NothingWritten(FileProblemText(opened->name, reading.problem)), Tr(LoadCaption),
                       MB_ICONERROR | MB_OK);
        return;
    }
    const DeviceConfiguration& wanted = reading.file->device;
    DeviceConfiguration device;
    const std::vector<ValueReadFailure> failed = ReadValues(session->Link(), LoadReads, device);
    if (!failed.empty()) {
        WideMessageBox(handle, NothingWritten(UnansweredReadsText(failed)), Tr(LoadCaption), MB_ICONERROR | MB_OK);
        return;
    }
    const std::vector<ValueDifference> differences = Differences(device, wanted);
    if (differences.empty()) {
        WideMessageBox(handle, Tr("The transmitter holds every value of the file already.\n\nNothing was written."),
                       Tr(LoadCaption), MB_ICONINFORMATION | MB_OK);
        return;
    }
    const char* saved = reading.file->savedAt.c_str();
    // TRANSLATORS: the differences dialog's note: the serial numbers, and when the file was saved (its time as written there).
    const std::string note =
        wanted.serialNumber != device.serialNumber
            ? Formatted(Tr("This file comes from another transmitter: serial number %ld, saved %s. This transmitter is %ld."),
                        static_cast<long>(wanted.serialNumber), saved, static_cast<long>(device.serialNumber))
            : Formatted(Tr("This file comes from this transmitter (serial number %ld), saved %s."),
                        static_cast<long>(device.serialNumber), saved);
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
        for (std::size_t row = 0; row < differences.size() && row < chosen.size(); ++row) {
            if (!chosen[row]) continue;
            const bool confirmed = WriteLoadedValue(differences[row].value, wanted, device);
            (confirmed ? written : refused).push_back(differences[row].name);
        }
    });
    std::string text;
    if (written.empty() && refused.empty()) text = Tr("No value was ticked.\n\nNothing was written.");
    // TRANSLATORS: %s is a list of the values' names: "Offset, Slope".
    if (!written.empty()) text = Formatted(Tr("Written to the transmitter: %s."), ShownNameList(written).c_str());
    if (!refused.empty()) {
        if (!text.empty()) text += "\n";
        text += Formatted(Tr("Not confirmed by the transmitter: %s."), ShownNameList(refused).c_str());
    }
    const UINT icon = refused.empty() ? MB_ICONINFORMATION : MB_ICONERROR;
    WideMessageBox(handle, text, Tr(LoadCaption), icon | MB_OK);
}

bool MainWindow::WriteLoadedValue(WritableValue value, const DeviceConfiguration& wanted,
                                  const DeviceConfiguration& device) {
    DeviceConfiguration echoed;
    const WriteOutcome outcome = ::WriteValue(session->Link(), value, wanted, echoed);
    WriteFacts facts{value, &wanted, WritableValueText(value, device), outcome.confirmed, &echoed, {}};
    if (!outcome.confirmed) facts.failure = WriteFailureOf(outcome.failure);
    KeepWrite(facts, WriteSource::LoadConfiguration);
    if (!outcome.confirmed) return false;
    session->Confirm(value, echoed);
    return true;
}
