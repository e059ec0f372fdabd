/*
 * Turns typed values into wire bytes and back, so that callers deal in numbers while the link
 * deals in byte buffers. A getter asks the link for exactly as many bytes as its argument's type
 * is wide and decodes them only on success. A setter encodes its argument, lets the link swap the
 * bytes for the device's echo and decodes that into the same argument. The identity text skips
 * this path and is read as raw characters.
 */
#include "link/transmitter_commands.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace {

// Wire values are little endian; reals are IEEE 754 single precision.
template <typename T>
using Wire = std::array<std::uint8_t, sizeof(T)>;

// The bits go through an unsigned integer and leave lowest byte first, so the host's byte order
// does not matter: 1.5f is 0x3FC00000 and becomes 00 00 C0 3F. A floating T must be four bytes
// wide, because its bits are copied into a uint32_t.
template <typename T>
Wire<T> Encode(T value) {
    std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, std::uint32_t, T>> bits{};
    std::memcpy(&bits, &value, sizeof value);
    Wire<T> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

template <typename T>
T Decode(const Wire<T>& bytes) {
    std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, std::uint32_t, T>> bits{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Types narrower than int are shifted and combined as int, and the outer cast brings the
        // result back to their width: the bytes 03 01 give 0x0103.
        bits = static_cast<decltype(bits)>(bits | static_cast<decltype(bits)>(bytes[i]) << (8 * i));
    }
    T value{};
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T>
bool GetWire(TransmitterLink& link, Command code, T& value) {
    Wire<T> bytes{};
    if (!link.Get(static_cast<std::uint8_t>(code), bytes.data(), bytes.size())) return false;
    value = Decode<T>(bytes);
    return true;
}

template <typename T>
bool SetWire(TransmitterLink& link, Command code, T& value) {
    Wire<T> bytes = Encode(value);
    if (!link.Set(static_cast<std::uint8_t>(code), bytes.data(), bytes.size())) return false;
    // The buffer now holds the echo, so a device that took another value shows it in the caller's
    // variable; the return value is still true.
    value = Decode<T>(bytes);
    return true;
}

}  // namespace

std::optional<std::string> Identity(TransmitterLink& link) {
    char text[9]{};  // the ninth byte stays zero
    // The link accepts only an answer of exactly eight data bytes, so a shorter identity has to
    // arrive padded: "VQ8" and five zero bytes give "VQ8".
    if (!link.Get(static_cast<std::uint8_t>(Command::Identity), text, sizeof text - 1)) return std::nullopt;
    return std::string(text);
}

bool IsCompatibleIdentity(const std::optional<std::string>& identity) {
    // The comparison is exact: other case or padding with spaces makes an identity incompatible.
    return identity.has_value() && (*identity == "VQ8" || *identity == "TK9D53");
}

bool FirmwareVersion(TransmitterLink& link, std::uint16_t& version) {
    return GetWire(link, Command::FirmwareVersion, version);
}

bool SerialNumber(TransmitterLink& link, std::int32_t& number) {
    return GetWire(link, Command::SerialNumber, number);
}

bool GetVoltage(TransmitterLink& link, float& millivolts) { return GetWire(link, Command::Voltage, millivolts); }
bool GetValue(TransmitterLink& link, float& value) { return GetWire(link, Command::Value, value); }
bool GetRatio(TransmitterLink& link, float& fraction) { return GetWire(link, Command::Ratio, fraction); }

bool GetOutputType(TransmitterLink& link, std::uint8_t& type) { return GetWire(link, Command::OutputType, type); }
bool GetProbeType(TransmitterLink& link, std::uint8_t& type) { return GetWire(link, Command::ProbeType, type); }
bool SetProbeType(TransmitterLink& link, std::uint8_t& type) { return SetWire(link, Command::ProbeType, type); }

bool GetDamping(TransmitterLink& link, std::uint8_t& damping) { return GetWire(link, Command::Damping, damping); }

bool SetDamping(TransmitterLink& link, std::uint8_t& damping) {
    return SetWire(link, Command::Damping, damping);
}

bool GetCalibrationDate(TransmitterLink& link, std::uint32_t& date) {
    return GetWire(link, Command::CalibrationDate, date);
}

bool SetCalibrationDate(TransmitterLink& link, std::uint32_t& date) {
    return SetWire(link, Command::CalibrationDate, date);
}

bool GetMin(TransmitterLink& link, float& value) { return GetWire(link, Command::Min, value); }
bool SetMin(TransmitterLink& link, float& value) { return SetWire(link, Command::Min, value); }
bool GetMax(TransmitterLink& link, float& value) { return GetWire(link, Command::Max, value); }
bool SetMax(TransmitterLink& link, float& value) { return SetWire(link, Command::Max, value); }
bool GetOffset(TransmitterLink& link, float& value) { return GetWire(link, Command::Offset, value); }
bool SetOffset(TransmitterLink& link, float& value) { return SetWire(link, Command::Offset, value); }
bool GetSlope(TransmitterLink& link, float& value) { return GetWire(link, Command::Slope, value); }
bool SetSlope(TransmitterLink& link, float& value) { return SetWire(link, Command::Slope, value); }
bool GetDepth(TransmitterLink& link, float& value) { return GetWire(link, Command::Depth, value); }
bool SetDepth(TransmitterLink& link, float& value) { return SetWire(link, Command::Depth, value); }
