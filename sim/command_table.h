#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

// How a command's value is encoded on the wire.
enum class ValueEncoding { Text, Firmware, Integer, Real, Byte, Date };

struct Command {
    std::uint8_t code;
    std::string_view name;
    std::size_t width;
    ValueEncoding encoding;
    bool settable;
};

// The device's own command codes: the simulator checks the tool, so it keeps
// them apart from the tool's command set (link/transmitter_commands.h).
inline constexpr std::uint8_t IdentityCode = 33;
inline constexpr std::uint8_t VoltageCode = 36;
inline constexpr std::uint8_t ValueCode = 37;
inline constexpr std::uint8_t RatioCode = 38;
inline constexpr std::uint8_t ProbeTypeCode = 43;
inline constexpr std::uint8_t DampingCode = 44;

std::optional<Command> FindCommand(std::uint8_t code);
std::optional<Command> FindCommand(std::string_view name);

}  // namespace sim
