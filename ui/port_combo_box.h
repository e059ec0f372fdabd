#pragma once

#include "framework/combo_box.h"
#include "link/port_name_collection.h"

// A drop-down list of the machine's serial ports, read once when the object
// is built and shown in the collection's order (shorter names first).
class PortComboBox : public ComboBox {
public:
    PortComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId);
    ~PortComboBox() override;

    // Called once the native list exists: appends every port name in order.
    void OnCreated() override;

private:
    PortNameCollection* ports{};
};
