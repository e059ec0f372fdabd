#pragma once

#include <cstdint>

#include "sim/frame.h"

namespace sim {

// Little-endian wire encodings. Decoders read the first bytes of `data`,
// which must hold at least the value's width.
Bytes EncodeU16(std::uint16_t value);
Bytes EncodeI32(std::int32_t value);
Bytes EncodeF32(float value);
std::uint16_t DecodeU16(const Bytes& data);
std::int32_t DecodeI32(const Bytes& data);
float DecodeF32(const Bytes& data);

}  // namespace sim
