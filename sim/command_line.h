#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fault.h"
#include "sim/simulator.h"

namespace sim {

// What vq8sim was asked to do.
struct CommandLine {
    SimulatorOptions options;
    std::vector<Fault> faults;
    bool trace = false;
    bool readStdin = true;
    bool help = false;
};

// The arguments after the program name; nullopt with `error` set when one
// is wrong. Options take their value as the next argument or after "=".
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments,
                                            std::string& error);

std::string UsageText();

}  // namespace sim
