#include "ui/accessible_names.h"

#include "framework/dialog.h"
#include "framework/window.h"
#include "resources/resource_ids.h"
#include "ui/history_window.h"
#include "ui/main_window_ids.h"
#include "ui/trend_window.h"

#include <oleacc.h>

namespace {

using Kind = ControlName::Kind;

}  // namespace

const std::vector<ControlName> MainWindowNames = {
    {PortListId, "Port", Kind::Control},
    {ConverterFieldId, "Converter", Kind::Value},
    {FirmwareFieldId, "Firmware", Kind::Value},
    {SerialFieldId, "Serial number", Kind::Value},
    {OutputFieldId, "Output", Kind::Value},
    {ProbeFieldId, "Probe", Kind::Value},
    {ProbeButtonId, "Probe type...", Kind::Control},
    {CalibrationFieldId, "Calibration", Kind::Value},
    {CalibrationButtonId, "Calibration...", Kind::Control},
    {CertificateButtonId, "Calibration certificate...", Kind::Control},
    {DampingListId, "Damping", Kind::Control},
    {OffsetEditId, "Offset", Kind::Control},
    {WriteOffsetId, "Write offset", Kind::Control},
    {SlopeEditId, "Slope", Kind::Control},
    {WriteSlopeId, "Write slope", Kind::Control},
    {DepthEditId, "Depth", Kind::Control},
    {WriteDepthId, "Write depth", Kind::Control},
    {MinEditId, "Min", Kind::Control},
    {WriteMinId, "Write min", Kind::Control},
    {MaxEditId, "Max", Kind::Control},
    {WriteMaxId, "Write max", Kind::Control},
    {VoltageFieldId, "Voltage [mV]", Kind::Value},
    {ValueFieldId, "Value", Kind::Value},
    {RatioFieldId, "Ratio [%]", Kind::Value},
    {ReadCheckId, "Read", Kind::Control},
    {StatusBarId, "Status", Kind::Control},
};

const std::vector<const char*> StatusPartDescriptions = {"Connection", "Live values", "Errors", "Service history"};

const std::vector<ControlName> ProbeDialogNames = {
    {ProbeTypeListItem, "Probe type", Kind::Control},
};

const std::vector<ControlName> CalibrationDialogNames = {
    {CalibrationProbeNameItem, "Probe", Kind::Value},
    {CalibrationLiveVoltageItem, "Voltage [mV]", Kind::Value},
    {CalibrationSinglePointItem, "Single-point", Kind::Control},
    {CalibrationNormal1Item, "Normal, point 1", Kind::Control},
    {CalibrationValue1Item, "Value, point 1", Kind::Value},
    {CalibrationVoltage1Item, "Voltage, point 1", Kind::Value},
    {CalibrationPoint1Item, "Measure point 1", Kind::Control},
    {CalibrationNormal2Item, "Normal, point 2", Kind::Control},
    {CalibrationValue2Item, "Value, point 2", Kind::Value},
    {CalibrationVoltage2Item, "Voltage, point 2", Kind::Value},
    {CalibrationPoint2Item, "Measure point 2", Kind::Control},
    {CalibrationProgressItem, "Averaging", Kind::Control},
    {CalibrationFigures1Item, "Point 1 stability", Kind::Value},
    {CalibrationHint1Item, "Point 1 standard", Kind::Value},
    {CalibrationFigures2Item, "Point 2 stability", Kind::Value},
    {CalibrationHint2Item, "Point 2 standard", Kind::Value},
    {CalibrationResultItem, "Result", Kind::Value},
    {CalibrationQualityItem, "Quality", Kind::Value},
    {CalibrationSpacingItem, "Point spacing", Kind::Value},
    {CalibrationTrendItem, "Voltage trend", Kind::Chart},
};

const std::vector<ControlName> HistoryWindowNames = {
    {HistoryWindow::StatusLineId, "History file", Kind::Value},
    {HistoryWindow::TransmitterListId, "Transmitters", Kind::Control},
    {HistoryWindow::EventListId, "Events", Kind::Control},
    {HistoryWindow::DetailsId, "Details", Kind::Control},
    {HistoryWindow::AgeingChartId, "Probe ageing", Kind::Chart},
    {HistoryWindow::AgeingTextId, "Ageing", Kind::Value},
    {HistoryWindow::AllTransmittersId, "All transmitters", Kind::Control},
    {HistoryWindow::ExportButtonId, "Export...", Kind::Control},
    {HistoryWindow::CertificateButtonId, "Certificate...", Kind::Control},
};

const std::vector<ControlName> TrendWindowNames = {
    {TrendWindow::VoltageChartId, "Voltage [mV]", Kind::Chart},
    {TrendWindow::ValueChartId, "Value", Kind::Chart},
};

const std::vector<ControlName> HistoryDialogNames = {
    {HistoryPathItem, "History file", Kind::Control},
    {HistoryServerItem, "Connection string", Kind::Control},
    {HistoryPasswordItem, "Password", Kind::Control},
    {HistoryTestResultItem, "Test result", Kind::Value},
};

// Each row's two values under their columns' headers.
const std::vector<ControlName> DifferencesDialogNames = [] {
    std::vector<ControlName> names{{DifferencesNoteItem, "Note", Kind::Value}};
    for (int row = 0; row < DifferenceRowCount; ++row) {
        names.push_back({DifferenceDeviceItem + row, "Transmitter", Kind::Value});
        names.push_back({DifferenceFileItem + row, "File", Kind::Value});
    }
    return names;
}();

void NameControls(WindowObject& window, const std::vector<ControlName>& names) {
    auto* const dialog = dynamic_cast<Dialog*>(&window);
    for (const ControlName& row : names) {
        WindowObject* const child = window.FirstChildThat([&row](WindowObject* each) { return each->GetId() == row.id; });
        auto* const bound = dynamic_cast<Window*>(child);
        AccessibleDescription described;
        AccessibleDescription& description = bound != nullptr ? bound->Accessibility() : described;
        description.name = row.name;
        description.textIsValue = row.kind == Kind::Value;
        if (row.kind == Kind::Chart) description.role = ROLE_SYSTEM_CHART;
        // An item of a dialog's template that no object binds.
        if (bound == nullptr && dialog != nullptr) dialog->DescribeItem(row.id, described);
    }
}

void DescribeStatusParts(Window& bar) {
    AccessibleDescription& description = bar.Accessibility();
    description.partDescriptions.assign(StatusPartDescriptions.begin(), StatusPartDescriptions.end());
}
