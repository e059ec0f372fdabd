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
#include "ui/differences_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/local_time.h"
#include "ui/wide_text.h"
#include "version.h"

#include <string>
#include <vector>

namespace {

constexpr const char* SaveCaption = "Save configuration";
constexpr const char* LoadCaption = "Load configuration";
constexpr const char* ConfigurationFilter = "VQ8 configuration (*.json)\0*.json\0All files (*.*)\0*.*\0";
constexpr const char* NothingWritten = "\n\nNothing was written to the transmitter.";

// One value read from the device into a configuration; a load reads the
// values a file can change, and the serial number for its note.
struct ValueRead {
    const char* name;
    bool forLoad;
    bool (*read)(TransmitterLink&, DeviceConfiguration&);
};

const ValueRead Reads[] = {
    {"identity", false,
     [](TransmitterLink& link, DeviceConfiguration& device) {
         const std::optional<std::string> identity = Identity(link);
         if (identity.has_value()) device.identity = *identity;
         return identity.has_value();
     }},
    {"firmware", false, [](TransmitterLink& link, DeviceConfiguration& device) { return FirmwareVersion(link, device.firmware); }},
    {"serial number", true, [](TransmitterLink& link, DeviceConfiguration& device) { return SerialNumber(link, device.serialNumber); }},
    {"output type", false, [](TransmitterLink& link, DeviceConfiguration& device) { return GetOutputType(link, device.outputType); }},
    {"probe type", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetProbeType(link, device.probeType); }},
    {"calibration date", true,
     [](TransmitterLink& link, DeviceConfiguration& device) { return GetCalibrationDate(link, device.calibrationDate); }},
    {"damping", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetDamping(link, device.damping); }},
    {"offset", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetOffset(link, device.offset); }},
    {"slope", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetSlope(link, device.slope); }},
    {"depth", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetDepth(link, device.depth); }},
    {"min", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetMin(link, device.min); }},
    {"max", true, [](TransmitterLink& link, DeviceConfiguration& device) { return GetMax(link, device.max); }},
};

}  // namespace

std::vector<const char*> MainWindow::ReadConfigurationAfresh(DeviceConfiguration& device, bool forLoad) {
    std::vector<const char*> failed;
    for (const ValueRead& value : Reads) {
        if (forLoad && !value.forLoad) continue;
        if (!value.read(*link, device)) failed.push_back(value.name);
    }
    return failed;
}

void MainWindow::SaveConfiguration() {
    ConfigurationFile file;
    const std::vector<const char*> failed = ReadConfigurationAfresh(file.device, false);
    if (!failed.empty()) {
        const std::string text = "The transmitter did not answer when its " + NameList(failed) +
                                 (failed.size() == 1 ? " was" : " were") + " read.\n\nNothing was saved.";
        MessageBoxA(handle, text.c_str(), SaveCaption, MB_ICONERROR | MB_OK);
        return;
    }
    if (const std::optional<std::string> why = UnsavableValue(file.device)) {
        const std::string text = "The configuration cannot be saved: " + *why + ".";
        MessageBoxA(handle, text.c_str(), SaveCaption, MB_ICONERROR | MB_OK);
        return;
    }
    const TimeStamp now = LocalTimeNow();
    file.toolVersion = VQ8_VERSION_TEXT;
    file.savedAt = TimeText(now);
    FileChoice choice{nullptr, ConfigurationFilter, "json",
                      "VQ8 " + std::to_string(file.device.serialNumber) + " " + DayText(now) + ".json"};
    const std::optional<ChosenFile> chosen = AskSavePath(handle, choice);
    if (!chosen) return;
    if (const std::optional<std::string> error = ReplaceFileContent(chosen->path, ConfigurationJson(file))) {
        const std::string text = chosen->name + ": the file could not be written: " + *error + "\n\nNothing was saved.";
        WideMessageBox(handle, text, SaveCaption, MB_ICONERROR | MB_OK);
    }
}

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
    const ConfigurationReading reading =
        content.tooLarge ? ConfigurationReading{std::nullopt, FileTooLarge()} : ReadConfiguration(content.text);
    if (!reading.file) {
        const std::string text = FileProblemText(opened->name, reading.problem) + NothingWritten;
        WideMessageBox(handle, text, LoadCaption, MB_ICONERROR | MB_OK);
        return;
    }
    const DeviceConfiguration& wanted = reading.file->device;
    DeviceConfiguration device;
    const std::vector<const char*> failed = ReadConfigurationAfresh(device, true);
    if (!failed.empty()) {
        const std::string text = "The transmitter did not answer when its " + NameList(failed) +
                                 (failed.size() == 1 ? " was" : " were") + " read." + NothingWritten;
        MessageBoxA(handle, text.c_str(), LoadCaption, MB_ICONERROR | MB_OK);
        return;
    }
    const std::vector<ValueDifference> differences = Differences(device, wanted);
    if (differences.empty()) {
        MessageBoxA(handle, "The transmitter holds every value of the file already.\n\nNothing was written.", LoadCaption,
                    MB_ICONINFORMATION | MB_OK);
        return;
    }
    const std::string source = "saved " + reading.file->savedAt;
    const std::string note =
        wanted.serialNumber != device.serialNumber
            ? "This file comes from another transmitter: serial number " + std::to_string(wanted.serialNumber) +
                  ", " + source + ". This transmitter is " + std::to_string(device.serialNumber) + "."
            : "This file comes from this transmitter (serial number " + std::to_string(device.serialNumber) + "), " +
                  source + ".";
    std::vector<bool> chosen;
    if (theApplication->RunModalDialog(new DifferencesDialog(this, differences, note, chosen)) != IDOK) return;
    WriteChosenValues(differences, chosen, wanted);
}

void MainWindow::WriteChosenValues(const std::vector<ValueDifference>& differences, const std::vector<bool>& chosen,
                                   const DeviceConfiguration& wanted) {
    std::vector<const char*> written;
    std::vector<const char*> refused;
    for (std::size_t row = 0; row < differences.size() && row < chosen.size(); ++row) {
        if (!chosen[row]) continue;
        (WriteLoadedValue(differences[row].value, wanted) ? written : refused).push_back(differences[row].name);
    }
    std::string text;
    if (written.empty() && refused.empty()) text = "No value was ticked.\n\nNothing was written.";
    if (!written.empty()) text = "Written to the transmitter: " + NameList(written) + ".";
    if (!refused.empty()) {
        if (!text.empty()) text += "\n";
        text += "Not confirmed by the transmitter: " + NameList(refused) + ".";
    }
    const UINT icon = refused.empty() ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxA(handle, text.c_str(), LoadCaption, icon | MB_OK);
}

bool MainWindow::WriteLoadedValue(WritableValue value, const DeviceConfiguration& wanted) {
    const auto writeReal = [this](SetOperation set, float real, FloatEdit& edit) {
        if (!set(*link, real)) return false;
        ConfirmReal(edit, real);
        return true;
    };
    switch (value) {
    case WritableValue::ProbeType: {
        std::uint8_t type = wanted.probeType;
        if (!SetProbeType(*link, type)) return false;
        ShowProbeType(type);
        return true;
    }
    case WritableValue::Damping: {
        std::uint8_t damping = wanted.damping;
        if (!SetDamping(*link, damping)) return false;
        ConfirmDamping(damping);
        return true;
    }
    case WritableValue::Offset: return writeReal(SetOffset, wanted.offset, *offsetEdit);
    case WritableValue::Slope: return writeReal(SetSlope, wanted.slope, *slopeEdit);
    case WritableValue::Depth: return writeReal(SetDepth, wanted.depth, *depthEdit);
    case WritableValue::Min: return writeReal(SetMin, wanted.min, *minEdit);
    case WritableValue::Max: return writeReal(SetMax, wanted.max, *maxEdit);
    case WritableValue::CalibrationDate: {
        std::uint32_t date = wanted.calibrationDate;
        if (!SetCalibrationDate(*link, date)) return false;
        ShowCalibrationDate(date);
        return true;
    }
    }
    return false;
}
