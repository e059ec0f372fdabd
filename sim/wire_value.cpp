#include "sim/wire_value.h"

#include <cstring>

namespace sim {
namespace {

Bytes EncodeU32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::uint32_t DecodeU32(const Bytes& data) {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

}  // namespace

Bytes EncodeU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes EncodeI32(std::int32_t value) {
    return EncodeU32(static_cast<std::uint32_t>(value));
}

Bytes EncodeF32(float value) {
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return EncodeU32(bits);
}

std::uint16_t DecodeU16(const Bytes& data) {
    return static_cast<std::uint16_t>(data[0] | data[1] << 8);
}

std::int32_t DecodeI32(const Bytes& data) {
    return static_cast<std::int32_t>(DecodeU32(data));
}

float DecodeF32(const Bytes& data) {
    const std::uint32_t bits = DecodeU32(data);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace sim
