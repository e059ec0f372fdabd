#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/command_table.h"
#include "sim/frame.h"

namespace sim {

// A value typed by a person ("VQ8", "1.03", "2024-03-15", "-59.16") in the
// command's wire encoding; nullopt when the text does not fit it.
std::optional<Bytes> ParseValue(const Command& command, std::string_view text);

// The value in `data` (the command's width) as a person reads it:
// `"VQ8"`, `1.03`, `2024-03-15`, `0 (pH)`, `-59.16`.
std::string FormatValue(const Command& command, const Bytes& data);

}  // namespace sim
