#pragma once

#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/request_failure.h"
#include "link/transmitter_link.h"

// What became of one write: confirmed by the device's echo, or the failure.
struct WriteOutcome {
    bool confirmed{};
    RequestFailure failure{};  // when not confirmed
};

// A value whose write the device did not confirm.
struct ValueWriteFailure {
    WritableValue value{};
    RequestFailure failure{};
};

// Writes the member of `wanted` that `value` names; when the device
// confirms it, the same member of `echoed` holds its echo.
WriteOutcome WriteValue(TransmitterLink& link, WritableValue value, const DeviceConfiguration& wanted,
                        DeviceConfiguration& echoed);

// Whether `echoed` holds in `value`'s member what `wanted` does: the
// device took the value as it was sent.
bool EchoMatches(WritableValue value, const DeviceConfiguration& wanted, const DeviceConfiguration& echoed);
