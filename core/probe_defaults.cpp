#include "core/probe_defaults.h"

const std::array<ProbeDefaults, 4> ProbeDefaultsTable{{
    {0.0f, -59.16f, 0.0f, 14.0f},      // pH
    {0.0f, 1.0f, -1000.0f, 1000.0f},   // Redox
    {0.0f, 200.0f, 0.0f, 2.0f},        // Chlorine
    {0.0f, 9.0f, 0.0f, 20.0f},         // Oxygen
}};

const ProbeDefaults* ProbeDefaultsOf(std::uint8_t type) {
    return type < ProbeDefaultsTable.size() ? &ProbeDefaultsTable[type] : nullptr;
}
