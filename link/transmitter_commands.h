#pragma once

#include "link/transmitter_link.h"

#include <cstdint>
#include <optional>
#include <string>

// The transmitter's values, one operation each, over TransmitterLink's Get
// and Set. Every operation returns true on a valid answer of the value's
// width; on false an out or in/out argument keeps its content. A set's
// in/out argument holds the device's echo afterwards.
enum class Command : std::uint8_t {
    Identity = 33,
    FirmwareVersion = 34,
    SerialNumber = 35,
    Voltage = 36,
    Value = 37,
    Ratio = 38,
    OutputType = 42,
    ProbeType = 43,
    Damping = 44,
    CalibrationDate = 45,
    Min = 46,
    Max = 47,
    Offset = 48,
    Slope = 49,
    Depth = 50,
};

// The kinds of probe, as the probe-type value (Command::ProbeType) holds them.
enum ProbeKind : std::uint8_t { ProbePh = 0, ProbeRedox = 1, ProbeChlorine = 2, ProbeOxygen = 3 };

// The device's identity text (at most 8 characters, up to the first zero
// byte), or none when the device gave no valid answer.
std::optional<std::string> Identity(TransmitterLink& link);
// True for the identities of devices this tool may configure ("VQ8", "TK9D53").
bool IsCompatibleIdentity(const std::optional<std::string>& identity);

// Major version in the high byte, minor in the low byte: 0x0103 is 1.03.
bool FirmwareVersion(TransmitterLink& link, std::uint16_t& version);
bool SerialNumber(TransmitterLink& link, std::int32_t& number);

bool GetVoltage(TransmitterLink& link, float& millivolts);
bool GetValue(TransmitterLink& link, float& value);
bool GetRatio(TransmitterLink& link, float& fraction);

bool GetOutputType(TransmitterLink& link, std::uint8_t& type);
bool GetProbeType(TransmitterLink& link, std::uint8_t& type);
bool SetProbeType(TransmitterLink& link, std::uint8_t& type);

bool GetDamping(TransmitterLink& link, std::uint8_t& damping);
bool SetDamping(TransmitterLink& link, std::uint8_t& damping);

// The date as packed BCD: year << 16 | month << 8 | day (0x20240315).
bool GetCalibrationDate(TransmitterLink& link, std::uint32_t& date);
bool SetCalibrationDate(TransmitterLink& link, std::uint32_t& date);

bool GetMin(TransmitterLink& link, float& value);
bool SetMin(TransmitterLink& link, float& value);
bool GetMax(TransmitterLink& link, float& value);
bool SetMax(TransmitterLink& link, float& value);
bool GetOffset(TransmitterLink& link, float& value);
bool SetOffset(TransmitterLink& link, float& value);
bool GetSlope(TransmitterLink& link, float& value);
bool SetSlope(TransmitterLink& link, float& value);
bool GetDepth(TransmitterLink& link, float& value);
bool SetDepth(TransmitterLink& link, float& value);
