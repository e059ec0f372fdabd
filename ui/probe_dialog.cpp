#include "ui/probe_dialog.h"

#include "framework/combo_box.h"
#include "link/transmitter_commands.h"
#include "resources/resource_ids.h"
#include "core/probe_defaults.h"
#include "core/value_text.h"
#include "ui/dialog_targets.h"

namespace {

constexpr const char* IncompleteWrite = "The probe parameters were not completely written to the transmitter.";
constexpr const char* Caption = "Probe";

// A real's write, its echo shown by `show` when the device confirmed it.
bool WriteReal(TransmitterLink& link, bool (*set)(TransmitterLink&, float&), float value, DialogTargets& targets,
               void (DialogTargets::*show)(float)) {
    if (!set(link, value)) return false;
    (targets.*show)(value);
    return true;
}

}  // namespace

ProbeDialog::ProbeDialog(WindowObject* parentObject, TransmitterLink& transmitterLink, DialogTargets& dialogTargets)
    : ShadedDialog(parentObject, ProbeDialogTemplate), link(transmitterLink), targets(dialogTargets) {
    probeList = new ComboBox(this, ProbeTypeListItem, 0);
}

void ProbeDialog::OnCreated() {
    ShadedDialog::OnCreated();
    std::uint8_t type = 0;
    typeRead = GetProbeType(link, type);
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
    const auto type = static_cast<std::uint8_t>(probeList->GetSelectedIndex() & 0xFF);
    const ProbeDefaults* row = typeRead ? ProbeDefaultsOf(type) : nullptr;
    // After a failed read, or with nothing selected, there is no type to write.
    if (row != nullptr && !WriteProbe(type, *row)) {
        MessageBoxA(handle, IncompleteWrite, Caption, MB_ICONERROR | MB_OK);
        return;
    }
    ShadedDialog::OnOk();
}

bool ProbeDialog::WriteProbe(std::uint8_t type, const ProbeDefaults& row) {
    bool complete = true;
    std::uint8_t echoedType = type;
    if (SetProbeType(link, echoedType)) {
        targets.ShowProbeType(echoedType);
    } else {
        complete = false;
    }
    complete = WriteReal(link, SetOffset, row.offset, targets, &DialogTargets::ShowOffset) && complete;
    complete = WriteReal(link, SetSlope, row.slope, targets, &DialogTargets::ShowSlope) && complete;
    complete = WriteReal(link, SetMin, row.min, targets, &DialogTargets::ShowMin) && complete;
    complete = WriteReal(link, SetMax, row.max, targets, &DialogTargets::ShowMax) && complete;
    std::uint32_t date = 0;
    if (SetCalibrationDate(link, date)) {
        targets.ShowCalibrationDate(date);
    } else {
        complete = false;
    }
    return complete;
}
