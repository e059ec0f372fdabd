#pragma once

#include <string>
#include <vector>

// Makes HKLM\hardware\devicemap\serialcomm list exactly `ports`, in that
// order. The key is volatile: its values live as long as the wineserver.
bool SetSerialPorts(const std::vector<std::string>& ports);
