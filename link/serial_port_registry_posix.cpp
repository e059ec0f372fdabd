// POSIX has no registry of serial ports: the list is empty. The terminals
// that are serial ports are listed by serial_port_list_posix.cpp.
#include "link/serial_port_registry.h"

std::vector<std::string> RegisteredSerialPortNames() {
    return {};
}
