#pragma once

// The requests the simulated device received, as the end-to-end tests
// compare them: the command code (the link's own command set, as an int like
// the trace's) and the data bytes.
#include "link/transmitter_commands.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

struct DeviceRequest {
    int code;
    std::vector<std::uint8_t> data;
};

inline constexpr int CodeOf(Command command) { return static_cast<int>(command); }

inline constexpr int IdentityCode = CodeOf(Command::Identity);
inline constexpr int FirmwareCode = CodeOf(Command::FirmwareVersion);
inline constexpr int SerialCode = CodeOf(Command::SerialNumber);
inline constexpr int VoltageCode = CodeOf(Command::Voltage);
inline constexpr int ValueCode = CodeOf(Command::Value);
inline constexpr int RatioCode = CodeOf(Command::Ratio);
inline constexpr int OutputCode = CodeOf(Command::OutputType);
inline constexpr int ProbeCode = CodeOf(Command::ProbeType);
inline constexpr int DampingCode = CodeOf(Command::Damping);
inline constexpr int DateCode = CodeOf(Command::CalibrationDate);
inline constexpr int MinCode = CodeOf(Command::Min);
inline constexpr int MaxCode = CodeOf(Command::Max);
inline constexpr int OffsetCode = CodeOf(Command::Offset);
inline constexpr int SlopeCode = CodeOf(Command::Slope);
inline constexpr int DepthCode = CodeOf(Command::Depth);

// A real's four bytes as the wire carries them.
inline std::vector<std::uint8_t> FloatBytes(float value) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    return {bytes, bytes + 4};
}

// The request that sets the real of `code` to `value`.
inline DeviceRequest Write(int code, float value) {
    return {code, FloatBytes(value)};
}

inline bool operator==(const DeviceRequest& a, const DeviceRequest& b) {
    return a.code == b.code && a.data == b.data;
}

inline void PrintTo(const DeviceRequest& request, std::ostream* os) {
    *os << request.code << " [";
    for (std::size_t i = 0; i < request.data.size(); ++i) *os << (i > 0 ? " " : "") << int{request.data[i]};
    *os << "]";
}
