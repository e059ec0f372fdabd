// The COM names the window's port list shows, in its order.
#include "link/serial_port_list.h"

#include "link/port_name_collection.h"

std::vector<ListedPort> ListSerialPorts() {
    std::vector<ListedPort> ports;
    const PortNameCollection names;
    names.ForEach([&ports](void* name) { ports.push_back({static_cast<const char*>(name), {}}); });
    return ports;
}
