#include "link/serial_port_list.h"

#include "link/tty_port_list.h"

std::vector<ListedPort> ListSerialPorts() {
    return ListTtyPorts({"/sys/class/tty", "/dev/serial/by-id", "/dev"});
}
