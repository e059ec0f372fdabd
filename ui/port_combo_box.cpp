#include "ui/port_combo_box.h"

PortComboBox::PortComboBox(WindowObject* parentObject, int left, int top, int cx, int cy, int controlId)
    : ComboBox(parentObject, left, top, cx, cy, controlId, 0, false), ports(new PortNameCollection) {}

PortComboBox::~PortComboBox() {
    // The native list goes before the names it shows.
    DestroyNativeWindow();
    ports->Dispose();
}

void PortComboBox::OnCreated() {
    // Inserted at the end one by one: the list's sorting would put COM10 before COM2.
    ports->ForEach([this](void* name) { InsertString(static_cast<const char*>(name), -1); });
}
