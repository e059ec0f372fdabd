#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t StartByte = 0x01;
inline constexpr std::uint8_t AcknowledgeByte = 0x06;
inline constexpr std::uint8_t RefusalByte = 0x15;
// Longest data part of an answer the tool accepts.
inline constexpr std::size_t MaxAnswerData = 61;

// 8-bit sum of all bytes.
std::uint8_t ByteSum(const Bytes& bytes);

// The byte that makes the 8-bit sum of `bytes` plus itself zero.
std::uint8_t ChecksumFor(const Bytes& bytes);

// first, length, data, checksum: the answer layout (0x06 or 0x15 first).
Bytes BuildAnswer(std::uint8_t first, const Bytes& data);

// 01, code, length, data, checksum.
Bytes BuildRequest(std::uint8_t code, const Bytes& data = {});

// "01 21 00 DE"
std::string HexText(const Bytes& bytes);

}  // namespace sim
