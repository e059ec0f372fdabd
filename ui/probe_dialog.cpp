/*
 * Lets the user choose a probe type and writes it to the transmitter together with that type's row
 * of defaults. OnCreated reads the present type over the link and notes in `typeRead` whether that
 * worked; without it OnOk writes nothing. WriteProbe makes the change, enters its successes and
 * failures in the history and passes the echoed values to the owner through `targets`.
 */
#include "ui/probe_dialog.h"

#include "framework/combo_box.h"
#include "link/transmitter_commands.h"
#include "resources/resource_ids.h"
#include "core/probe_change.h"
#include "core/probe_defaults.h"
#include "core/unconfirmed_write.h"
#include "core/value_text.h"
#include "ui/accessible_names.h"
#include "ui/dialog_targets.h"
#include "ui/wide_text.h"

namespace {

constexpr const char* IncompleteWrite = "The probe parameters were not completely written to the transmitter.";
constexpr const char* Caption = "Probe";

}  // namespace

ProbeDialog::ProbeDialog(WindowObject* parentObject, TransmitterLink& transmitterLink, DialogTargets& dialogTargets)
    : ShadedDialog(parentObject, ProbeDialogTemplate), link(transmitterLink), targets(dialogTargets) {
    probeList = new ComboBox(this, ProbeTypeListItem, 0);
    NameControls(*this, ProbeDialogNames);
}

void ProbeDialog::OnCreated() {
    ShadedDialog::OnCreated();
    std::uint8_t type = 0;
    typeRead = GetProbeType(link, type);
    // The error text becomes the list's item 0; `typeRead` keeps OnOk from taking that index for
    // type code 0.
    if (!typeRead) {
        probeList->AddString(CommunicationError);
        probeList->SetSelectedIndex(0);
        return;
    }
    // The list does not sort: an item's index is its type code.
    for (const char* name : ProbeTypeNames) probeList->AddString(name);
    probeList->SetSelectedIndex(type);
}

void ProbeDialog::OnOk() {
    // Without a selection the index is -1, which the mask turns into 255; a code without a row of
    // defaults is not written.
    const auto type = static_cast<std::uint8_t>(probeList->GetSelectedIndex() & 0xFF);
    const ProbeDefaults* row = typeRead ? ProbeDefaultsOf(type) : nullptr;
    // After a failed read, or with nothing selected, there is no type to write.
    if (row != nullptr && !WriteProbe(type, *row)) {
        // The dialog stays open after an incomplete write, so OK can be pressed again.
        WideMessageBox(handle, IncompleteWrite, Caption, MB_ICONERROR | MB_OK);
        return;
    }
    ShadedDialog::OnOk();
}

bool ProbeDialog::WriteProbe(std::uint8_t type, const ProbeDefaults& row) {
    const ProbeChange change = ChangeProbeType(link, type, row);
    const DeviceConfiguration& echo = change.echoed;
    // Into the history in writing order, each with the value before it, in one commit.
    targets.KeepAction([&] {
        for (const WritableValue value : change.confirmed) {
            targets.KeepWrite({value, &change.wanted, {}, true, &echo, {}}, WriteSource::ProbeDialog);
        }
        // A failed write is recorded too, with its failure in place of an echo.
        for (const ValueWriteFailure& failure : change.failures) {
            targets.KeepWrite({failure.value, &change.wanted, {}, false, nullptr, WriteFailureOf(failure.failure)},
                              WriteSource::ProbeDialog);
        }
    });
    // Only confirmed values are shown, and as the transmitter echoed them: if the slope fails, its
    // field keeps the old value while the others change.
    for (const WritableValue value : change.confirmed) {
        switch (value) {
        case WritableValue::ProbeType: targets.ShowProbeType(echo.probeType); break;
        case WritableValue::Offset: targets.ShowOffset(echo.offset); break;
        case WritableValue::Slope: targets.ShowSlope(echo.slope); break;
        case WritableValue::Min: targets.ShowMin(echo.min); break;
        case WritableValue::Max: targets.ShowMax(echo.max); break;
        case WritableValue::CalibrationDate: targets.ShowCalibrationDate(echo.calibrationDate); break;
        case WritableValue::Damping:
        case WritableValue::Depth: break;
        }
    }
    return change.Complete();
}
