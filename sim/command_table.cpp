#include "sim/command_table.h"

#include <array>

namespace sim {
namespace {

constexpr std::array<Command, 15> Commands{{
    {33, "identity", 8, ValueEncoding::Text, false},
    {34, "firmware", 2, ValueEncoding::Firmware, false},
    {35, "serial", 4, ValueEncoding::Integer, false},
    {36, "voltage", 4, ValueEncoding::Real, false},
    {37, "value", 4, ValueEncoding::Real, false},
    {38, "ratio", 4, ValueEncoding::Real, false},
    {42, "output", 1, ValueEncoding::Byte, false},
    {43, "probe", 1, ValueEncoding::Byte, true},
    {44, "damping", 1, ValueEncoding::Byte, true},
    {45, "date", 4, ValueEncoding::Date, true},
    {46, "min", 4, ValueEncoding::Real, true},
    {47, "max", 4, ValueEncoding::Real, true},
    {48, "offset", 4, ValueEncoding::Real, true},
    {49, "slope", 4, ValueEncoding::Real, true},
    {50, "depth", 4, ValueEncoding::Real, true},
}};

}  // namespace

std::optional<Command> FindCommand(std::uint8_t code) {
    for (const Command& command : Commands) {
        if (command.code == code) return command;
    }
    return std::nullopt;
}

std::optional<Command> FindCommand(std::string_view name) {
    for (const Command& command : Commands) {
        if (command.name == name) return command;
    }
    return std::nullopt;
}

}  // namespace sim
