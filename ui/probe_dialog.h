#pragma once

#include "ui/shaded_dialog.h"

#include <cstdint>

class ComboBox;
class FloatEdit;
class FloatStatic;
class TransmitterLink;
struct ProbeDefaults;

// The main window's fields that the probe dialog updates with the device's
// echoes. The main window fills it and keeps it while the dialog runs.
struct ProbeTargets {
    FloatStatic& probeField;
    FloatStatic& calibrationField;
    FloatEdit& offsetEdit;
    FloatEdit& slopeEdit;
    FloatEdit& minEdit;
    FloatEdit& maxEdit;
};

// Changes the transmitter's probe type: lists the four types with the
// device's current one selected, and on OK writes the chosen type, that
// type's default offset, slope, minimum and maximum, and a zero
// calibration date. Built from template 3.
class ProbeDialog : public ShadedDialog {
public:
    ProbeDialog(WindowObject* parentObject, TransmitterLink& transmitterLink, ProbeTargets& probeTargets);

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
    ProbeTargets& targets;
    // The list names the device's probe types, not the read's failure.
    bool typeRead{};
};
