#include "ui/accessible_names.h"

#include "framework/dialog.h"
#include "framework/window.h"
#include "resources/resource_ids.h"
#include "ui/core/policy_form.h"
#include "ui/history_window.h"
#include "ui/main_window_ids.h"
#include "ui/trend_window.h"
#include "language/translation.h"

#include <oleacc.h>

namespace {

using Kind = ControlName::Kind;

}  // namespace

// TRANSLATORS: what a screen reader announces for a control of the main
// window; a "..." button by what it opens, a Write button by what it writes.
const std::vector<ControlName> MainWindowNames = {
    {PortListId, TrNoop("Port"), Kind::Control},
    {ConverterFieldId, TrNoop("Converter"), Kind::Value},
    {FirmwareFieldId, TrNoop("Firmware"), Kind::Value},
    {SerialFieldId, TrNoop("Serial number"), Kind::Value},
    {OutputFieldId, TrNoop("Output"), Kind::Value},
    {ProbeFieldId, TrNoop("Probe"), Kind::Value},
    {ProbeButtonId, TrNoop("Probe type..."), Kind::Control},
    {CalibrationFieldId, TrNoop("Calibration"), Kind::Value},
    {CalibrationButtonId, TrNoop("Calibration..."), Kind::Control},
    {CertificateButtonId, TrNoop("Calibration certificate..."), Kind::Control},
    {DampingListId, TrNoop("Damping"), Kind::Control},
    {OffsetEditId, TrNoop("Offset"), Kind::Control},
    {WriteOffsetId, TrNoop("Write offset"), Kind::Control},
    {SlopeEditId, TrNoop("Slope"), Kind::Control},
    {WriteSlopeId, TrNoop("Write slope"), Kind::Control},
    {DepthEditId, TrNoop("Depth"), Kind::Control},
    {WriteDepthId, TrNoop("Write depth"), Kind::Control},
    {MinEditId, TrNoop("Min"), Kind::Control},
    {WriteMinId, TrNoop("Write min"), Kind::Control},
    {MaxEditId, TrNoop("Max"), Kind::Control},
    {WriteMaxId, TrNoop("Write max"), Kind::Control},
    {VoltageFieldId, TrNoop("Voltage [mV]"), Kind::Value},
    {ValueFieldId, TrNoop("Value"), Kind::Value},
    {RatioFieldId, TrNoop("Ratio [%]"), Kind::Value},
    {ReadCheckId, TrNoop("Read"), Kind::Control},
    {StatusBarId, TrNoop("Status"), Kind::Control},
    {DueFieldId, TrNoop("Calibration due"), Kind::Value},
};

const std::vector<const char*> StatusPartDescriptions = {TrNoop("Connection"), TrNoop("Live values"), TrNoop("Errors"),
                                                         TrNoop("Service history")};

const std::vector<ControlName> ProbeDialogNames = {
    {ProbeTypeListItem, TrNoop("Probe type"), Kind::Control},
};

const std::vector<ControlName> CalibrationDialogNames = {
    {CalibrationProbeNameItem, TrNoop("Probe"), Kind::Value},
    {CalibrationLiveVoltageItem, TrNoop("Voltage [mV]"), Kind::Value},
    {CalibrationSinglePointItem, TrNoop("Single-point"), Kind::Control},
    {CalibrationNormal1Item, TrNoop("Normal, point 1"), Kind::Control},
    {CalibrationValue1Item, TrNoop("Value, point 1"), Kind::Value},
    {CalibrationVoltage1Item, TrNoop("Voltage, point 1"), Kind::Value},
    {CalibrationPoint1Item, TrNoop("Measure point 1"), Kind::Control},
    {CalibrationNormal2Item, TrNoop("Normal, point 2"), Kind::Control},
    {CalibrationValue2Item, TrNoop("Value, point 2"), Kind::Value},
    {CalibrationVoltage2Item, TrNoop("Voltage, point 2"), Kind::Value},
    {CalibrationPoint2Item, TrNoop("Measure point 2"), Kind::Control},
    {CalibrationProgressItem, TrNoop("Averaging"), Kind::Control},
    {CalibrationFigures1Item, TrNoop("Point 1 stability"), Kind::Value},
    {CalibrationHint1Item, TrNoop("Point 1 standard"), Kind::Value},
    {CalibrationFigures2Item, TrNoop("Point 2 stability"), Kind::Value},
    {CalibrationHint2Item, TrNoop("Point 2 standard"), Kind::Value},
    {CalibrationResultItem, TrNoop("Result"), Kind::Value},
    {CalibrationQualityItem, TrNoop("Quality"), Kind::Value},
    {CalibrationSpacingItem, TrNoop("Point spacing"), Kind::Value},
    {CalibrationTrendItem, TrNoop("Voltage trend"), Kind::Chart},
};

const std::vector<ControlName> HistoryWindowNames = {
    {HistoryWindow::StatusLineId, TrNoop("History file"), Kind::Value},
    {HistoryWindow::TransmitterListId, TrNoop("Transmitters"), Kind::Control},
    {HistoryWindow::EventListId, TrNoop("Events"), Kind::Control},
    {HistoryWindow::DetailsId, TrNoop("Details"), Kind::Control},
    {HistoryWindow::AgeingChartId, TrNoop("Probe ageing"), Kind::Chart},
    {HistoryWindow::AgeingTextId, TrNoop("Ageing"), Kind::Value},
    {HistoryWindow::AllTransmittersId, TrNoop("All transmitters"), Kind::Control},
    {HistoryWindow::ExportButtonId, TrNoop("Export..."), Kind::Control},
    {HistoryWindow::CertificateButtonId, TrNoop("Certificate..."), Kind::Control},
    {HistoryWindow::ShowDemonstrationsId, TrNoop("Show demonstrations"), Kind::Control},
    {HistoryWindow::OnlyDueId, TrNoop("Only due and overdue"), Kind::Control},
    {HistoryWindow::CertificateSearchId, TrNoop("Certificate number"), Kind::Control},
    {HistoryWindow::FindCertificateId, TrNoop("Find"), Kind::Control},
    {HistoryWindow::SearchResultId, TrNoop("Search result"), Kind::Value},
};

// The expiry dates stand under a column's header, not after a label of their own.
const std::vector<ControlName> CertificateDialogNames = {
    {CertificateExpiry1Item, TrNoop("Expiry date, point 1"), Kind::Control},
    {CertificateExpiry2Item, TrNoop("Expiry date, point 2"), Kind::Control},
};

const std::vector<ControlName> TrendWindowNames = {
    {TrendWindow::VoltageChartId, TrNoop("Voltage [mV]"), Kind::Chart},
    {TrendWindow::ValueChartId, TrNoop("Value"), Kind::Chart},
};

const std::vector<ControlName> HistoryDialogNames = {
    {HistoryPathItem, TrNoop("History file"), Kind::Control},
    {HistoryServerItem, TrNoop("Connection string"), Kind::Control},
    {HistoryPasswordItem, TrNoop("Password"), Kind::Control},
    {HistoryTestResultItem, TrNoop("Test result"), Kind::Value},
};

// Each row's two values under their columns' headers.
const std::vector<ControlName> DifferencesDialogNames = [] {
    std::vector<ControlName> names{{DifferencesNoteItem, TrNoop("Note"), Kind::Value}};
    for (int row = 0; row < DifferenceRowCount; ++row) {
        names.push_back({DifferenceDeviceItem + row, TrNoop("Transmitter"), Kind::Value});
        names.push_back({DifferenceFileItem + row, TrNoop("File"), Kind::Value});
    }
    return names;
}();

std::vector<ControlName> PolicyDialogNames() {
    // Each field by the name its messages give it ("pH slope min"), which is
    // in the language in use already: the lookup gives it back as it is.
    std::vector<ControlName> names;
    for (const PolicyField& field : PolicyFields()) names.push_back({field.item, field.name.c_str(), Kind::Control});
    names.push_back({PolicyLogoItem, TrNoop("Logo"), Kind::Value});
    names.push_back({PolicyLastChangeItem, TrNoop("Last change"), Kind::Value});
    return names;
}

void NameControls(WindowObject& window, const std::vector<ControlName>& names) {
    auto* const dialog = dynamic_cast<Dialog*>(&window);
    for (const ControlName& row : names) {
        WindowObject* const child = window.FirstChildThat([&row](WindowObject* each) { return each->GetId() == row.id; });
        auto* const bound = dynamic_cast<Window*>(child);
        AccessibleDescription described;
        AccessibleDescription& description = bound != nullptr ? bound->Accessibility() : described;
        description.name = Tr(row.name);
        description.textIsValue = row.kind == Kind::Value;
        if (row.kind == Kind::Chart) description.role = ROLE_SYSTEM_CHART;
        // An item of a dialog's template that no object binds.
        if (bound == nullptr && dialog != nullptr) dialog->DescribeItem(row.id, described);
    }
}

void DescribeStatusParts(Window& bar) {
    AccessibleDescription& description = bar.Accessibility();
    description.partDescriptions.clear();
    for (const char* part : StatusPartDescriptions) description.partDescriptions.emplace_back(Tr(part));
}
