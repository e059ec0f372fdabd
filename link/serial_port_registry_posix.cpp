// POSIX has no registry of serial ports: the list is empty.
#include "link/serial_port_registry.h"

std::vector<std::string> RegisteredSerialPortNames() {
    return {};
}
