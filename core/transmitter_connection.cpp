#include "core/transmitter_connection.h"

#include "link/transmitter_commands.h"

#include <optional>

Connection ConnectTransmitter(TransmitterLink& link, const std::string& port) {
    Connection connection;
    if (!link.Open(port.c_str())) {
        connection.outcome = ConnectOutcome::NotOpened;
        connection.openError = link.OpenError();
        return connection;
    }
    const std::optional<std::string> identity = Identity(link);
    if (identity.has_value()) connection.identity = *identity;
    if (IsCompatibleIdentity(identity)) {
        connection.outcome = ConnectOutcome::Connected;
        return connection;
    }
    connection.outcome = identity.has_value() ? ConnectOutcome::Incompatible : ConnectOutcome::Silent;
    link.Close();
    return connection;
}
