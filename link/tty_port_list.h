#pragma once

#include "link/serial_port_list.h"

#include <filesystem>
#include <vector>

// Where a Linux system shows its terminals: the kernel's view of them
// (/sys/class/tty), udev's names of serial devices (/dev/serial/by-id) and
// the device nodes (/dev).
struct TtyRoots {
    std::filesystem::path sysClassTty;
    std::filesystem::path serialById;
    std::filesystem::path dev;
};

// The terminals of `sysClassTty` that are serial ports, each as its node
// under `dev`, described by the name in `serialById` that links to that
// node. A serial port is a terminal named ttyS, ttyUSB, ttyACM, ttyAMA or
// rfcomm and a number, with a device behind it (its `device` link leads
// to one); a ttyS only when the serial core gives it a port type
// (its `type` reads a number other than 0, PORT_UNKNOWN, the type that
// TIOCGSERIAL reports), since the 8250 driver makes a ttyS with a device
// for every UART it might have. Listed by kind (its letters,
// alphabetically), then number: ttyS2 before ttyS10. Folders that are
// missing list nothing.
std::vector<ListedPort> ListTtyPorts(const TtyRoots& roots);
