/*
 * Translates between list positions and port names. Fill inserts the items in the order of
 * Names(), so item i of the list is entry i of that vector; SelectedName and SelectName both rest
 * on this. The demo port is shown by a translated text, so names come from the vector and not from
 * the list.
 */
#include "ui/port_combo_box.h"

#include "language/translation.h"
#include "demo/demo_transmitter.h"

PortComboBox::PortComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId)
    : ComboBox(parentObject, left, top, cx, cy, controlId, 0, false), ports(new PortNameCollection) {}

PortComboBox::~PortComboBox() {
    // The native list goes before the names it shows.
    DestroyNativeWindow();
    ports->Dispose();
}

void PortComboBox::OnCreated() {
    Fill();
}

void PortComboBox::Fill() {
    // Inserted at the end one by one: the list's sorting would put COM10 before COM2.
    for (const std::string& name : Names()) InsertString(TextOf(name).c_str(), -1);
}

void PortComboBox::Refresh() {
    // Must come before the list is cleared and the collection replaced, as both turn the index
    // into a name.
    const std::string selected = SelectedName();
    ClearList();
    ports->Dispose();
    ports = new PortNameCollection;
    Fill();
    // Searched by name, since positions shift: with COM1 and COM3 listed, COM3 moves from index 1
    // to 0 when COM1 goes.
    if (selected.empty() || !SelectName(selected)) SetSelectedIndex(-1);
}

std::vector<std::string> PortComboBox::Names() const {
    std::vector<std::string> names;
    ports->ForEach([&names](void* name) { names.emplace_back(static_cast<const char*>(name)); });
    names.emplace_back(DemoPortName);
    return names;
}

std::string PortComboBox::SelectedName() {
    const LRESULT index = GetSelectedIndex();
    const std::vector<std::string> names = Names();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return names[static_cast<std::size_t>(index)];
}

bool PortComboBox::SelectName(const std::string& name) {
    const std::vector<std::string> names = Names();
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] != name) continue;
        SetSelectedIndex(static_cast<int>(index));
        return true;
    }
    return false;
}

std::string PortComboBox::TextOf(const std::string& name) {
    return IsDemoPortName(name) ? Tr(DemoPortDescription) : name;
}
