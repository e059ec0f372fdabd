#pragma once

#include "framework/combo_box.h"
#include "link/port_name_collection.h"

#include <string>
#include <vector>

// A drop-down list of the machine's serial ports, read when the object is
// built and shown in the collection's order (shorter names first), and
// after them, in every state of the list, the demonstration transmitter
// ("Demo transmitter", the port DemoPortName).
class PortComboBox : public ComboBox {
public:
    PortComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId);
    ~PortComboBox() override;

    // Called once the native list exists: appends every port in order.
    void OnCreated() override;

    // Reads the machine's ports again and shows them; the selected port
    // stays selected while it is listed, otherwise nothing is selected.
    // Sends nothing to any device.
    void Refresh();
    // The port names listed, in their order: the demo's last.
    std::vector<std::string> Names() const;
    // The name of the port selected; empty when none is.
    std::string SelectedName();
    // Selects the port `name` exactly (no prefix match); false when it is not listed.
    bool SelectName(const std::string& name);

    // How the list shows a port: the demo's by its description, any other by its name.
    static std::string TextOf(const std::string& name);

private:
    void Fill();

    PortNameCollection* ports{};
};
