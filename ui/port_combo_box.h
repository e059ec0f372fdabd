#pragma once

#include "framework/combo_box.h"
#include "link/port_name_collection.h"

#include <string>
#include <vector>

// A drop-down list of the machine's serial ports, read when the object is
// built and shown in the collection's order (shorter names first).
class PortComboBox : public ComboBox {
public:
    PortComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId);
    ~PortComboBox() override;

    // Called once the native list exists: appends every port name in order.
    void OnCreated() override;

    // Reads the machine's ports again and shows them; the selected name
    // stays selected while it is listed, otherwise nothing is selected.
    // Sends nothing to any device.
    void Refresh();
    // The names listed, in their order.
    std::vector<std::string> Names() const;
    // Selects `name` exactly (no prefix match); false when it is not listed.
    bool SelectName(const std::string& name);

private:
    void Fill();

    PortNameCollection* ports{};
};
