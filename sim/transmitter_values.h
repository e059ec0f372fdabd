#pragma once

#include <array>
#include <cstdint>

namespace sim {

// Everything the transmitter stores, with the values it starts with.
struct TransmitterValues {
    std::array<std::uint8_t, 8> identity{'V', 'Q', '8', 0, 0, 0, 0, 0};
    std::uint16_t firmware = 0x0103;
    std::int32_t serialNumber = 100001;
    std::uint8_t outputType = 0;
    std::uint8_t probeType = 0;
    // day, month, year low, year high; packed BCD (2024-03-15)
    std::array<std::uint8_t, 4> calibrationDate{0x15, 0x03, 0x24, 0x20};
    std::uint8_t damping = 0;
    float offset = 0.0f;
    float slope = -59.16f;
    float depth = 0.0f;
    float min = 0.0f;
    float max = 14.0f;
    // probe voltage in mV, before noise
    float voltage = 0.0f;
};

}  // namespace sim
