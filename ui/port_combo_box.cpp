#include "ui/port_combo_box.h"

namespace {

constexpr int PortNameBuffer = 8;  // seven characters and the terminator

}  // namespace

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
    ports->ForEach([this](void* name) { InsertString(static_cast<const char*>(name), -1); });
}

void PortComboBox::Refresh() {
    char selected[PortNameBuffer]{};
    if (GetSelectedIndex() >= 0) GetSelectedString(selected, PortNameBuffer - 1);
    ClearList();
    ports->Dispose();
    ports = new PortNameCollection;
    Fill();
    if (*selected == '\0' || !SelectName(selected)) SetSelectedIndex(-1);
}

std::vector<std::string> PortComboBox::Names() const {
    std::vector<std::string> names;
    ports->ForEach([&names](void* name) { names.emplace_back(static_cast<const char*>(name)); });
    return names;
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
