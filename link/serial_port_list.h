#pragma once

#include <string>
#include <vector>

// A serial port as a command line lists it: the path to open, and what the
// system says of the device behind it (empty when it says nothing).
struct ListedPort {
    std::string path;
    std::string description;
};

// The machine's serial ports, in the order they are listed. One backend
// source file per platform implements it: on Windows the COM names of the
// registry (COM2 before COM10, no description), on Linux the terminals that
// are serial ports (`tty_port_list.h`).
std::vector<ListedPort> ListSerialPorts();
