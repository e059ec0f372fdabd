#pragma once

#include "ui/shaded_dialog.h"

#include <cstdint>

class ComboBox;
class DialogTargets;
class TransmitterLink;
struct ProbeDefaults;

// Changes the transmitter's probe type: lists the four types with the
// device's current one selected, and on OK writes the chosen type, that
// type's default offset, slope, minimum and maximum, and a zero
// calibration date; `targets` shows each echo. Built from template 3.
class ProbeDialog : public ShadedDialog {
public:
    ProbeDialog(WindowObject* parentObject, TransmitterLink& transmitterLink, DialogTargets& dialogTargets);

    // Called when the dialog initialises: reads the probe type and fills the list.
    void OnCreated() override;
    // Called when OK or Enter is pressed: writes the chosen type and its defaults.
    void OnOk() override;

    ComboBox* probeList{};

private:
    // Writes the type and the row, each write whatever became of the others;
    // true when every one of them was confirmed.
    bool WriteProbe(std::uint8_t type, const ProbeDefaults& row);

    TransmitterLink& link;
    DialogTargets& targets;
    // The list names the device's probe types, not the read's failure.
    bool typeRead{};
};
