#pragma once

#include <array>
#include <cstdint>
#include <string>

// Names of the probe types by code: "pH", "Redox", "Chlorine", "Oxygen", in
// English as files and the history keep them; each a text of the catalogue,
// shown through Tr.
extern const std::array<const char*, 4> ProbeTypeNames;
// Names of the output types by code.
extern const std::array<const char*, 3> OutputTypeNames;

// Every code names a type: the probe name of code AND 3, the output name of
// code modulo 3.
const char* ProbeTypeName(std::uint8_t code);
const char* OutputTypeName(std::uint8_t code);

// Signed decimal: -1 for a serial number 0xFFFFFFFF.
std::string IntegerText(std::int32_t value);
// High byte, a point, low byte, in lower-case hexadecimal, the low byte in
// at least two digits: 0x0103 is "1.03", 0x1A05 is "1a.05".
std::string VersionText(std::uint16_t version);
// A packed BCD date (year << 16 | month << 8 | day) as year-month-day:
// 0x20240315 is "2024-03-15".
std::string DateText(std::uint32_t date);

// Digits after the point of the reals, as the value fields show them.
inline constexpr std::int32_t OffsetDecimals = 3;
inline constexpr std::int32_t SlopeDecimals = 3;
inline constexpr std::int32_t DepthDecimals = 3;
inline constexpr std::int32_t LimitDecimals = 2;  // min and max
inline constexpr std::int32_t VoltageDecimals = 3;
inline constexpr std::int32_t ValueDecimals = 2;
inline constexpr std::int32_t RatioDecimals = 2;
