#pragma once

#include "link/serial_device.h"

// Ports of a kind of their own that a front end offers by name beside the
// platform's serial ports (the demonstration transmitter). The link asks it
// at each Open; a name it does not know is the platform's serial port.
class PortMaker {
public:
    virtual ~PortMaker() = default;
    // A new, closed port for `name`, which the caller owns and ends with
    // Dispose; null when `name` is not one of this maker's.
    virtual SerialDevice* MakePort(const char* name) = 0;
};
