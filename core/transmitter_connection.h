#pragma once

#include "link/serial_device.h"
#include "language/translation.h"
#include "link/transmitter_link.h"

#include <string>

// How a connect ended: the port opened and a compatible transmitter
// answered its identity, or why not.
enum class ConnectOutcome : std::uint8_t {
    Connected,
    NotOpened,     // the port did not open (openError says why)
    Silent,        // no sound answer to the identity request
    Incompatible,  // a device of another identity
};

struct Connection {
    ConnectOutcome outcome{};
    SerialOpenError openError{};
    std::string identity;  // as answered, for Connected and Incompatible
};

// Opens `port` on `link` and asks the identity, once; the port stays open
// only for a compatible transmitter.
Connection ConnectTransmitter(TransmitterLink& link, const std::string& port);

// The message for an Incompatible connect, shown through Tr; the identity is its caption.
inline constexpr const char* IncompatibleText = TrNoop("The converter is not compatible with this tool.");
