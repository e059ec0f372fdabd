#pragma once

#include "core/request_failure.h"
#include "link/link_trace.h"

#include <string>

// Why the transmitter did not confirm a write.
enum class WriteFailure {
    NoAnswer,      // nothing, or not all of an answer, came in time
    Damaged,       // an answer came, but not a sound one (bad checksum, wrong length)
    Refused,       // the transmitter sent NAK
    PortLost,      // the converter was removed: the port is closed
    NotConnected,  // no port was open: nothing was sent
};

// The kind of a failed transaction's outcome.
WriteFailure WriteFailureOf(TransactionOutcome outcome);

// The kind of a failed request: its outcome's when it went out, else a
// removed converter or no connection.
WriteFailure WriteFailureOf(const RequestFailure& failure);

// The reason in words, in English as the history keeps it (each a text of
// the catalogue, shown through Tr): "the transmitter did not answer", "the
// converter was removed", ...
std::string WriteFailureReason(WriteFailure why);

// The one message of a write that was not confirmed, with the field gone
// back to the value the transmitter last confirmed (`confirmed`, as the
// field shows it; empty when it confirmed none): "Offset was not written:
// the transmitter did not answer. The field shows the value it last
// confirmed (1.235)." In the language in use.
std::string UnconfirmedWriteText(const std::string& valueName, WriteFailure why, const std::string& confirmed);
