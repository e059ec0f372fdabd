#pragma once

#include <string>
#include <vector>

// The port names in the system's registry of serial ports, in the
// registry's order, duplicates included. Values that cannot be read are
// left out; none at all when the registry has no such list. One backend
// source file per platform implements it.
std::vector<std::string> RegisteredSerialPortNames();
