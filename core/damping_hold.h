#pragma once

#include "core/request_failure.h"
#include "link/transmitter_link.h"

#include <cstdint>

// A calibration samples the probe undamped: the damping is held at zero
// while it runs and set back afterwards.
struct DampingHold {
    bool read{};          // the damping was read; `saved` is 0 when not
    std::uint8_t saved{};
    bool zeroed{};        // the device confirmed 0 in place of a damping above it
};

// Reads the damping and, when it is above zero, sets it to zero.
DampingHold HoldDampingAtZero(TransmitterLink& link);

inline constexpr int DampingRestoreAttempts = 3;

// Sets `hold.saved` again, up to DampingRestoreAttempts times until the
// device confirms it, with its echo in `echo`; nothing to do (true) when
// the saved damping was 0.
bool RestoreDamping(TransmitterLink& link, const DampingHold& hold, std::uint8_t& echo);
