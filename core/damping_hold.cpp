#include "core/damping_hold.h"

#include "link/transmitter_commands.h"

DampingHold HoldDampingAtZero(TransmitterLink& link) {
    DampingHold hold;
    hold.read = GetDamping(link, hold.saved);
    if (!hold.read) hold.saved = 0;
    std::uint8_t zero = 0;
    if (hold.saved != 0) hold.zeroed = SetDamping(link, zero);
    return hold;
}

bool RestoreDamping(TransmitterLink& link, const DampingHold& hold, std::uint8_t& echo) {
    if (hold.saved == 0) return true;
    for (int attempt = 0; attempt < DampingRestoreAttempts; ++attempt) {
        echo = hold.saved;
        if (SetDamping(link, echo)) return true;
    }
    return false;
}
